#include "aircraft/Finder.h"

float CFinder::s_fFieldOfView = 0.785f;
