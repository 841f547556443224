/*
 * Opens the designed editor that a test row names on the caller's fixture and returns its window;
 * Selection leaves the switch and is opened by the last return.
 */
#pragma once

#include "editorfixture.h"
#include "form1.h"
#include "form3.h"
#include "form4.h"

#include <QMetaType>

// The three designed editors, as a test's table names them.
enum class Editor { Students, Courses, Selection };
Q_DECLARE_METATYPE(Editor)

inline ui::EditorWindow *openEditor(EditorFixture &fixture, Editor editor)
{
    switch (editor) {
    case Editor::Students:
        return fixture.open<students::Form1>();
    case Editor::Courses:
        return fixture.open<courses::Form3>();
    case Editor::Selection:
        break;
    }
    return fixture.open<selection::Form4>();
}
