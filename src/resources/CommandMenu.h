// The main window's command menu (menu 142, one pop-up "Popup") and its
// accelerator table (113), kept in the program rather than in files.
#pragma once

// Registers both under their resource ids; later calls change nothing.
void RegisterCommandMenuResources();
