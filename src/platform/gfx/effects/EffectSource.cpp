/*
 * Reads an effect text line by line into programs, techniques and parameters. Parse gathers plain
 * lines in a body and files it when the next section opens or the text ends; the common section
 * goes through ReadParameters, which shader compiling uses directly. Passes join the latest
 * technique, and their program names are checked once everything has been read. Parse skips macro
 * lines, so ApplyMacros has to run on the text beforehand for macro values to count.
 */
#include "platform/gfx/effects/EffectSource.h"

#include "platform/gfx/D3D9Types.h"
#include "platform/gfx/effects/EffectLibrary.h"
#include "platform/math/NumberText.h"

#include <regex>
#include <sstream>

namespace platform::gfx {

namespace {

// Ties the name written in an effect text to the Direct3D state number. ReadPass compares names
// exactly, capitals included, and rejects a pass that sets a state outside the table below.
struct StateName {
    const char* name;
    DWORD state;
};

// The render states a pass may set.
const StateName kPassStates[] = {
    {"POINTSPRITEENABLE", D3DRS_POINTSPRITEENABLE}, {"POINTSCALEENABLE", D3DRS_POINTSCALEENABLE},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE}, {"SRCBLEND", D3DRS_SRCBLEND}, {"DESTBLEND", D3DRS_DESTBLEND},
    {"ZENABLE", D3DRS_ZENABLE}, {"ZWRITEENABLE", D3DRS_ZWRITEENABLE}, {"CULLMODE", D3DRS_CULLMODE},
    {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE}, {"FOGENABLE", D3DRS_FOGENABLE},
};

// Fills a parameter from a match of the declaration pattern in ReadParameters: group 1 is the
// type, 2 the name, 4 the array size, 6 the initialiser. Adding a bracket to that pattern shifts
// these numbers.
bool ParameterOf(const std::smatch& m, EffectParameter& parameter)
{
    const std::string type = m[1];
    parameter.glslType = type;
    parameter.name = m[2];
    parameter.elements = m[4].matched ? std::stoi(m[4]) : 1;
    if (type == "float") { parameter.type = ParameterType::Float; parameter.floatsPerElement = 1; }
    else if (type == "int") { parameter.type = ParameterType::Int; parameter.floatsPerElement = 1; }
    else if (type == "bool") { parameter.type = ParameterType::Bool; parameter.floatsPerElement = 1; }
    else if (type == "vec2" || type == "vec3" || type == "vec4") {
        parameter.type = ParameterType::Vector;
        // The fourth character is the size: "vec3" gives '3' - '0', so 3 floats.
        parameter.floatsPerElement = type[3] - '0';
    } else if (type == "mat4") { parameter.type = ParameterType::Matrix; parameter.floatsPerElement = 16; }
    else if (type == "sampler2D") { parameter.type = ParameterType::Sampler; parameter.floatsPerElement = 0; }
    else return false;
    // Room for all elements, starting at zero: "vec4 lights[8]" gets 8 * 4 = 32 floats, a sampler
    // none.
    parameter.values.assign(std::size_t(parameter.elements * parameter.floatsPerElement), 0.0f);
    if (m[6].matched) {
        // Initialisers are plain numbers, or a vector of them.
        static const std::regex number(R"([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
        const std::string init = m[6];
        std::size_t i = 0;
        for (auto it = std::sregex_iterator(init.begin(), init.end(), number);
             it != std::sregex_iterator() && i < parameter.values.size(); ++it)
            platform::ScanFloat(it->str().c_str(), &parameter.values[i++]);
    }
    return true;
}

// Appends instead of replacing, so several common sections add up in the order of the text, as do
// their parameters.
bool ReadCommon(const std::string& text, EffectSource& effect, std::string& error)
{
    std::string stripped;
    if (!EffectSource::ReadParameters(text, effect.parameters, stripped, error))
        return false;
    effect.common += stripped;
    return true;
}

// Reads the rest of a pass line: the name, then options parted by spaces, so no option may hold a
// space. The pass joins the technique only after every option was understood.
bool ReadPass(std::istringstream& words, EffectTechniqueSource& technique, std::string& error)
{
    EffectPassSource pass;
    words >> pass.name;
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        // Splits at the first '=' only: "define=COUNT=4" gives the key "define" and the value
        // "COUNT=4". A word without '=' is all key and has an empty value.
        const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (key == "vertex") pass.vertex = value;
        else if (key == "pixel") pass.pixel = value;
        else if (key == "shader") pass.shaderVersion = value == "1.1" ? 0x101 : 0x200;
        else if (key == "define") {
            // Splits the value once more: "COUNT=4" defines COUNT as 4, and a bare "FOG" defines
            // FOG as 1.
            const auto inner = value.find('=');
            pass.defines.emplace_back(value.substr(0, inner), inner == std::string::npos ? "1" : value.substr(inner + 1));
        } else if (key == "state") {
            // "state=ZENABLE:0" looks up ZENABLE in the table and stores its number with the
            // decimal value 0.
            const auto colon = value.find(':');
            bool known = false;
            for (const auto& state : kPassStates)
                if (value.substr(0, colon) == state.name) {
                    pass.states.emplace_back(state.state, DWORD(std::stoul(value.substr(colon + 1))));
                    known = true;
                }
            if (!known) {
                error = "unknown pass state " + value;
                return false;
            }
        } else {
            error = "unknown pass option " + word;
            return false;
        }
    }
    technique.passes.push_back(pass);
    return true;
}

} // namespace

bool EffectSource::ReadParameters(const std::string& text, std::vector<EffectParameter>& parameters,
    std::string& stripped, std::string& error)
{
    static const std::regex declaration(
        R"(uniform\s+(\w+)\s+(\w+)\s*(\[\s*(\d+)\s*\])?\s*(=\s*([^;]*))?;)");
    auto begin = text.cbegin();
    std::smatch m;
    // Copies the text between declarations unchanged and writes each declaration anew without its
    // initialiser: "uniform float a = 2.0;" becomes "uniform float a;", with 2 kept in the
    // parameter's values. Each search starts behind the last match, so no declaration is read
    // twice.
    while (std::regex_search(begin, text.cend(), m, declaration)) {
        EffectParameter parameter;
        if (!ParameterOf(m, parameter)) {
            error = "unknown parameter type " + m[1].str();
            return false;
        }
        parameters.push_back(parameter);
        stripped.append(begin, m[0].first);
        // The array size stays in the declaration, as GLSL needs it there.
        stripped += "uniform " + m[1].str() + " " + m[2].str() + (m[3].matched ? m[3].str() : "") + ";";
        begin = m[0].second;
    }
    stripped.append(begin, text.cend());
    return true;
}

// Goes through the text twice: first to collect the declared macros with their values, then to
// replace their names. A macro given by the caller but not declared in the text has no effect.
std::string EffectSource::ApplyMacros(const std::string& text,
    const std::vector<std::pair<std::string, std::string>>& macros)
{
    static const std::regex directive(R"(^//!\s*macro\s+(\w+)\s+(\S+))");
    std::vector<std::pair<std::regex, std::string>> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, directive))
            continue;
        std::string value = m[2];
        // The loop runs to the end, so when a name is given twice the last value counts.
        for (const auto& [name, given] : macros)
            if (name == m[1])
                value = given;
        // The word boundaries keep a macro COUNT from changing a longer name such as COUNTER.
        values.emplace_back(std::regex("\\b" + m[1].str() + "\\b"), value);
    }
    if (values.empty())
        return text;
    std::string result;
    std::istringstream again(text);
    // Macros are applied in the order they are declared, so a value that holds the name of a later
    // macro has that replaced as well.
    while (std::getline(again, line)) {
        // The directives keep their names, so the text stays readable.
        if (!std::regex_search(line, directive))
            for (const auto& [name, value] : values)
                line = std::regex_replace(line, name, value);
        result += line + "\n";
    }
    return result;
}

bool EffectSource::Parse(const std::string& text, EffectSource& effect, std::string& error)
{
    std::istringstream lines(text);
    std::string line, section, sectionName, body;
    // Files the finished body under the section it belongs to. Text under other sections, such as
    // technique, is dropped, and a second program with the same stage and name replaces the first.
    auto flush = [&]() -> bool {
        if (section == "common")
            return ReadCommon(body, effect, error);
        if (section == "vertex")
            effect.vertexPrograms[sectionName] = body;
        else if (section == "pixel")
            effect.pixelPrograms[sectionName] = body;
        return true;
    };
    while (std::getline(lines, line)) {
        // Only a marker at the very start of a line makes a directive; an indented one is ordinary
        // text.
        if (line.rfind("//!", 0) != 0) {
            body += line + "\n";
            continue;
        }
        std::istringstream words(line.substr(3));
        std::string directive;
        words >> directive;
        if (directive == "macro")
            continue;
        if (directive == "include") {
            std::string name;
            words >> name;
            const char* library = EffectLibrary::FindLibrary(name);
            if (!library) {
                error = "no shared block named " + name;
                return false;
            }
            // The shared block goes into the body as it is, without passing through this loop, so
            // directives inside it are not acted on.
            body += library;
            continue;
        }
        if (directive == "pass") {
            if (effect.techniques.empty()) {
                error = "a pass outside a technique";
                return false;
            }
            if (!ReadPass(words, effect.techniques.back(), error))
                return false;
            continue;
        }
        // Any directive that gets here opens a new section, so the body so far is filed first,
        // while section and sectionName still describe it.
        if (!flush())
            return false;
        body.clear();
        section = directive;
        sectionName.clear();
        words >> sectionName;
        if (directive == "effect")
            words >> effect.resourceId, effect.name = sectionName;
        else if (directive == "technique")
            effect.techniques.push_back({sectionName, {}});
    }
    // No directive follows the last section, so it is filed here.
    if (!flush())
        return false;
    // Checked only now because a technique may stand in the text before the programs it names.
    for (const auto& technique : effect.techniques)
        for (const auto& pass : technique.passes) {
            if (!effect.vertexPrograms.count(pass.vertex)) {
                error = "technique " + technique.name + " names no known vertex program " + pass.vertex;
                return false;
            }
            if (!pass.pixel.empty() && !effect.pixelPrograms.count(pass.pixel)) {
                error = "technique " + technique.name + " names no known pixel program " + pass.pixel;
                return false;
            }
        }
    return true;
}

} // namespace platform::gfx
