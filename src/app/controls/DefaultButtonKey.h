// Return or Enter typed into a dialog window where no control takes it
// presses the window's default button, as in any dialog. Qt's default
// buttons act on Return only inside a QDialog; the program's modeless
// dialogs that are plain windows call this from their key handler.
#pragma once

class QKeyEvent;
class QWidget;

// Whether the key pressed the window's enabled default button.
bool PressDefaultButton(QWidget* pWindow, const QKeyEvent* pEvent);
