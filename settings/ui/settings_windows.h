#pragma once

namespace qm {

// Gives the settings windows' logic its desktop windows: each ShowModal runs
// the matching Qt window until a handler closes it.

class QWidget;
class SettingsForms;

void AttachSettingsWindows(SettingsForms& forms, QWidget* owner = nullptr);

}  // namespace qm
