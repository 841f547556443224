#pragma once

#include <QObject>

namespace ui {

// The one place an editor keeps what it is doing: browsing its rows, or an Add or a
// Modify in progress, never both. The boxes and the buttons follow it.
class EditMode : public QObject {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Modifying };
    Q_ENUM(Mode)

    using QObject::QObject;

    Mode mode() const { return m_mode; }
    bool adding() const { return m_mode == Mode::Adding; }
    bool modifying() const { return m_mode == Mode::Modifying; }
    bool editing() const { return m_mode != Mode::Browsing; }
    void set(Mode mode);

signals:
    void changed(ui::EditMode::Mode mode);

private:
    Mode m_mode = Mode::Browsing;
};

using Mode = EditMode::Mode;

} // namespace ui
