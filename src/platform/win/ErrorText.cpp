/*
 * Turns result codes into names and descriptions through one constant table searched from the top,
 * and system error numbers into text through strerror_r. Codes the table lacks still get an
 * answer: their number as the name and a fixed sentence as the description.
 */
#include "platform/win/ErrorText.h"

#include <cstdio>
#include <cstring>

namespace {

struct ErrorText {
    HRESULT code;
    const char* name;
    const char* description;
};

// One row per code; services add theirs here.
constexpr ErrorText kErrorTexts[] = {
    {S_OK, "S_OK", "The operation completed successfully."},
    {S_FALSE, "S_FALSE", "The operation completed with a negative answer."},
    {E_FAIL, "E_FAIL", "An undetermined error occurred."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Not enough memory to complete the call."},
    {E_INVALIDARG, "E_INVALIDARG", "An invalid parameter was passed."},
    {E_NOTIMPL, "E_NOTIMPL", "The function is not implemented."},
};

const ErrorText* Find(HRESULT hr)
{
    for (const ErrorText& text : kErrorTexts)
        if (text.code == hr)
            return &text;
    return nullptr;
}

std::string Hex(HRESULT hr)
{
    // "0x", eight digits and the NUL take 11 characters, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
    return text;
}

} // namespace

std::string DXGetErrorString(HRESULT hr)
{
    const ErrorText* text = Find(hr);
    return text ? text->name : Hex(hr);
}

std::string DXGetErrorDescription(HRESULT hr)
{
    const ErrorText* text = Find(hr);
    return text ? text->description : "Unknown error.";
}

namespace platform {

std::string SystemErrorText(DWORD code)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may not be in buffer.
    const char* text = strerror_r(int(code), buffer, sizeof buffer);
    // The text is copied into the string before the local buffer it may point to goes away.
    return std::string(text) + "\r\n";
}

} // namespace platform
