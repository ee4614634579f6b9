/*
 * Finds embedded texts by walking one table and reading the first line of each entry anew on every
 * lookup. Effects and shared blocks lie in the same table, and the word after the marker tells
 * them apart. Results point into the table's own texts, so callers free nothing; the first match
 * wins.
 */
#include "platform/gfx/effects/EffectLibrary.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace platform::gfx {

// Made by the build from the effect files.
const std::vector<const char*>& EmbeddedEffectTexts();

namespace {

// The first line of every text: "//! effect <name> <resource id>" or
// "//! library <name>".
bool Header(const char* text, const char* kind, std::string& name, int& id)
{
    // A library line has no number, so reading id fails there; the result rests on marker and
    // directive alone.
    std::istringstream line(std::string(text, std::strcspn(text, "\n")));
    std::string marker, directive;
    line >> marker >> directive >> name >> id;
    return marker == "//!" && directive == kind;
}

bool Header(const char* text, std::string& name, int& id) { return Header(text, "effect", name, id); }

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

const char* EffectLibrary::FindLibrary(const std::string& wanted)
{
    for (const char* text : All()) {
        std::string name;
        int id = 0;
        if (Header(text, "library", name, id) && name == wanted) {
            // A shared block is returned without its header line. One with nothing after the
            // header gives an empty text, not null, so it still counts as found.
            const char* body = std::strchr(text, '\n');
            return body ? body + 1 : "";
        }
    }
    return nullptr;
}

} // namespace platform::gfx
