#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class QLineEdit;

namespace ui {

class EditMode;

// The focus behaviour of an editor's text boxes (the student boxes, the
// registration header boxes): entering a box during an edit turns it yellow;
// entering it while browsing beeps and shows `browsingWarning` (the box stays
// white and editable); leaving it turns it white. Only moves inside the window
// count as entries: a message box or prompt opening and closing over a box is not
// one, so closing the warning does not warn again. The colours follow the focus
// whatever brought it: during an edit the focused box alone is yellow, and while
// browsing none is.
// `entered(index, editing)` is emitted after the colouring/warning for an entry, so an
// editor can add its own steps (hide its grid box, fill today's date, ...).
class EditBoxes : public QObject {
    Q_OBJECT
public:
    EditBoxes(QVector<QLineEdit *> boxes, const EditMode &mode, QString browsingWarning, QObject *parent = nullptr);

signals:
    void entered(int index, bool editing);
    void left(int index);
    // The Enter key in box `index`; the key itself is swallowed (types nothing, no sound).
    void enterPressed(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void colourOnly(QLineEdit *yellow);   // that box yellow (none: nullptr), the others white

    QVector<QLineEdit *> m_boxes;
    const EditMode &m_mode;
    QString m_warning;
};

} // namespace ui
