#pragma once
// The settings dialog: 1 when the user confirmed changed settings (a restart follows).

int Settings_Dialog();
