#include "platform/gfx/effects/EffectLibrary.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace platform::gfx {

// Made by the build from the effect files.
const std::vector<const char*>& EmbeddedEffectTexts();

namespace {

// The first line of every effect text: "//! effect <name> <resource id>".
bool Header(const char* text, std::string& name, int& id)
{
    std::istringstream line(std::string(text, std::strcspn(text, "\n")));
    std::string marker, directive;
    line >> marker >> directive >> name >> id;
    return marker == "//!" && directive == "effect";
}

} // namespace

const std::vector<const char*>& EffectLibrary::All()
{
    return EmbeddedEffectTexts();
}

const char* EffectLibrary::FindById(int resourceId)
{
    for (const char* text : All()) {
        std::string name;
        int id = 0;
        if (Header(text, name, id) && id == resourceId)
            return text;
    }
    return nullptr;
}

const char* EffectLibrary::FindByName(const std::string& wanted)
{
    for (const char* text : All()) {
        std::string name;
        int id = 0;
        if (Header(text, name, id) && name == wanted)
            return text;
    }
    return nullptr;
}

} // namespace platform::gfx
