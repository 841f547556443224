/*
 * Announces only real changes, after storing them, so slots read the new mode.
 */
#include "editmode.h"

namespace ui {

void EditMode::set(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit changed(mode);
}

} // namespace ui
