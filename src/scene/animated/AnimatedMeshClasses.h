// The kinds of figure an animated-mesh record can make, as the record's
// Class holds them and as the class lists of the animated-mesh dialogs show
// them, in their order.
#pragma once

class QComboBox;

struct AnimatedMeshClass {
    const char* pszName;
    int nClass;
};

constexpr AnimatedMeshClass kAnimatedMeshClasses[] = {
    {"Generic", 1},
    {"Tiny", 15},
    {"Route follower", 25},
    {"Wheelchair", 31},
};

// Fills the combo box with the four classes (the Class as item data) and
// selects the one of nClass; none when no item has it.
void FillAnimatedMeshClassList(QComboBox* pCombo, int nClass);
