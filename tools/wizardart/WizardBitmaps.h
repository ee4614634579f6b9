// The autonomy wizard's pictures: a banner per step with the step's title,
// and the adaptive graph's background of ten level bands.
#pragma once

#include <QImage>

#include <vector>

namespace wizardart {

struct Bitmap {
    int id;
    QImage image;
};

// Every picture the wizard loads, by resource id.
std::vector<Bitmap> WizardBitmaps();

} // namespace wizardart
