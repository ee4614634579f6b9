// Every dialog and tool window of the program, each with the way the program
// opens it in a running application: its command, or its object's
// properties over the small scene it needs.
#pragma once

#include <string>
#include <vector>

class CMeshPropertiesDialog;
class CTalvex;

namespace dialogopening {

struct DialogCase {
    const char* name;
    // The game mode the application starts in.
    int mode;
    void (*open)(CTalvex& app);
    // Closes what would outlive the main window's going; may be none.
    void (*close)() = nullptr;
};

// The two halves, so that each runs in a process of its own: the windows the
// program opens by a command alone, and those of objects in a scene or a
// mission, which need them made first.
const std::vector<DialogCase>& DialogsOfCommands();
const std::vector<DialogCase>& DialogsOfSceneObjects();

// The windows the two halves leave out: the dialogs that open from another
// dialog, the properties of a mesh or a figure, the script window and the
// racing game's building properties.
const std::vector<DialogCase>& DialogsOfDialogs();

// The script the application starts with for the window: the script window
// and its event's dialog need an event to show.
std::string ScriptOf(const DialogCase& dialog);

// "Driving Dynamics..." on the Position page of a vehicle's properties.
void PressDrivingDynamics(CMeshPropertiesDialog* pProperties);

// The window of that name as the racing game opens it: one of the above, or
// the building's properties that its Course Editor opens too.
DialogCase InRacingGame(const char* name);

} // namespace dialogopening
