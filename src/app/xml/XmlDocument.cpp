#include "app/xml/XmlDocument.h"

#include "app/xml/FileNumber.h"
#include "app/xml/XmlTextForms.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/RefusedNames.h"
#include "platform/xml/Dom.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace xml = platform::xml;

namespace {

constexpr const char* kNoName = "No Name";
constexpr const char* kNoText = "No Text";

std::string ToDom(const char* text) { return xml::Windows1252ToUtf8(text ? text : ""); }
// A character that Windows-1252 lacks becomes a blank here; Shown writes its code point instead.
std::string FromDom(const std::string& text) { return xml::Utf8ToWindows1252(text, ' '); }

// The caller frees the copy with delete[]. The one byte more takes the terminator along.
char* NewCopy(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Returns the length of the whole text, not of what was stored, so a caller can tell that it was
// cut: "abcdef" into a buffer of 4 stores "abc" and returns 6. A null buffer or a size of 0 stores
// nothing and only measures.
int CopyInto(const std::string& text, char* buffer, int size)
{
    if (buffer && size > 0) {
        size_t count = std::min(text.size(), size_t(size - 1));
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return int(text.size());
}

template <typename T> T* NewArray(const std::vector<T>& values, int* count)
{
    // Set before the early return, so that an empty list reports 0 along with its null pointer.
    if (count)
        *count = int(values.size());
    if (values.empty())
        return nullptr;
    T* array = new T[values.size()];
    std::copy(values.begin(), values.end(), array);
    return array;
}

// There are two marks for no node, null and INVALID_XMLNODE, and both must be ruled out before the
// DOM functions see the handle.
bool Valid(XMLNODE node) { return node && node != INVALID_XMLNODE; }

// A bad node, a null name and a missing attribute all come out as no text, which the number
// readers answer with their default and no log line. The text is still UTF-8 here; the callers
// convert it when they need to.
std::optional<std::string> AttributeText(XMLNODE node, const char* name)
{
    if (!Valid(node) || !name)
        return std::nullopt;
    return xml::GetAttribute(node, ToDom(name));
}

std::optional<std::string> ValueText(XMLNODE node) { return Valid(node) ? xml::GetValue(node) : std::nullopt; }

// The shared rules of the attribute readers and their node-value twins.

char* StringOr(XMLNODE node, const std::optional<std::string>& text, const char* fallback)
{
    // A bad node gives null even when there is a fallback: the fallback stands only for text
    // missing from a real node.
    if (!Valid(node))
        return nullptr;
    if (text)
        return NewCopy(FromDom(*text));
    // The fallback is copied too, so the caller frees the result the same way whichever it got. It
    // is in the program's code page already and needs no FromDom.
    return fallback ? NewCopy(fallback) : nullptr;
}

// Missing text leaves the buffer as it was, without a terminator, while an empty text writes one.
// Both return 0, so a caller that reads the buffer afterwards must have set it beforehand.
int CopyText(const std::optional<std::string>& text, char* buffer, int size)
{
    return text ? CopyInto(FromDom(*text), buffer, size) : 0;
}

// Where a number field lies, for the line that says it is not one.
struct Field {
    // Only a reference to the document's path, so a Field serves within one read and must not be
    // kept beyond the document.
    const std::string& file;
    std::string name;
};

Field Named(const std::string& file, const char* pszName) { return {file, pszName ? pszName : ""}; }

// A node's value is named by the node.
Field Named(const std::string& file, XMLNODE node) { return {file, Valid(node) ? FromDom(xml::GetName(node)) : ""}; }

// A field's text as a log line shows it: in the program's own code page,
// a character it lacks (a minus sign other than "-", say) written as its
// code point, where the readers' blank would hide it and a "?" would not say
// which it was.
std::string Shown(const std::string& text) { return xml::Utf8ToShownWindows1252(text); }

void SayRefused(const Field& field, const std::string& text, const std::string& fault, const std::string& instead)
{
    // The shown form is also what the once-per-log key is made of.
    SayRefusedFileNumber(field.file, field.name, Shown(text), fault, instead);
}

// A number field is taken only when its whole text is a number; any other
// text, an empty one included, is said once and the default stands in. A
// missing field is the reader's default, unsaid.
int IntOr(const std::optional<std::string>& text, int fallback, const Field& field)
{
    int value = fallback;
    if (!text)
        return value;
    const platform::WholeDecimal why = JudgeXmlInt(text->c_str(), &value);
    if (why == platform::WholeDecimal::kNumber)
        return value;
    SayRefused(field, *text, FileNumberFault(why), FormatXmlInt(fallback) + " is used");
    // Returns fallback rather than value, so the result does not depend on what the judge left in
    // value.
    return fallback;
}

float FloatOr(const std::optional<std::string>& text, float fallback, const Field& field)
{
    float value = fallback;
    if (!text)
        return value;
    const platform::WholeDecimal why = JudgeXmlFloat(text->c_str(), &value);
    if (why == platform::WholeDecimal::kNumber)
        return value;
    SayRefused(field, *text, FileNumberFault(why), FormatXmlFloat(fallback) + " is used");
    return fallback;
}

// Three gives "is not three numbers" and 16 gives "is not 16 numbers", as the words end at three.
// ListOr calls this only with a count that is not 0, so the blank first entry just keeps each word
// at its own index.
std::string CountFault(size_t nCount)
{
    static constexpr const char* kCounts[] = {"", "one", "two", "three"};
    return "is not " + (nCount < std::size(kCounts) ? std::string(kCounts[nCount]) : std::to_string(nCount)) +
           " numbers";
}

// A list of numbers, of exactly nCount when nCount is not 0; an empty list
// when the text is missing or, said, when it is no such list.
template <typename T, typename Read>
std::vector<T> ListOr(const std::optional<std::string>& text, size_t nCount, const char* pszInstead, const Field& field,
                      Read read)
{
    if (!text)
        return {};
    // Set beforehand, so that a reader that returns no values and gives no reason is still
    // reported as not a number.
    platform::WholeDecimal why = platform::WholeDecimal::kNotANumber;
    std::vector<T> values = read(text->c_str(), &why);
    // A count of 0 takes a list of any length but an empty one. For a field of three, two good
    // numbers are refused as a whole and reported by CountFault; no coordinate is filled in.
    if (!values.empty() && (nCount == 0 || values.size() == nCount))
        return values;
    // Numbers, but not as many as the field holds, are said as such.
    SayRefused(field, *text, values.empty() ? FileNumberFault(why) : CountFault(nCount), pszInstead);
    return {};
}

std::vector<float> FloatsOr(const std::optional<std::string>& text, size_t nCount, const char* pszInstead,
                            const Field& field)
{
    return ListOr<float>(text, nCount, pszInstead, field,
                         [](const char* t, platform::WholeDecimal* pWhy) { return ReadXmlFloatList(t, pWhy); });
}

// A missing list and a refused one look the same to the caller, null with a count of 0; only the
// refused one leaves a log line.
int* IntArray(const std::optional<std::string>& text, int* count, const Field& field)
{
    return NewArray(ListOr<int>(text, 0, "it is left out", field,
                                [](const char* t, platform::WholeDecimal* pWhy) { return ReadXmlIntList(t, pWhy); }),
                    count);
}

float* FloatArray(const std::optional<std::string>& text, int* count, const Field& field)
{
    return NewArray(FloatsOr(text, 0, "it is left out", field), count);
}

D3DXVECTOR2 Vector2Or(const std::optional<std::string>& text, const Field& field)
{
    const std::vector<float> v = FloatsOr(text, 2, "the origin is used", field);
    // A list that is not empty holds exactly two numbers here, because FloatsOr was given that
    // count, so both indexes are good.
    return v.empty() ? D3DXVECTOR2(0, 0) : D3DXVECTOR2(v[0], v[1]);
}

D3DXVECTOR3 Vector3Or(const std::optional<std::string>& text, const Field& field)
{
    const std::vector<float> v = FloatsOr(text, 3, "the origin is used", field);
    return v.empty() ? D3DXVECTOR3(0, 0, 0) : D3DXVECTOR3(v[0], v[1], v[2]);
}

D3DXMATRIX MatrixOr(const std::optional<std::string>& text, const Field& field)
{
    const std::vector<float> v = FloatsOr(text, 16, "the identity is used", field);
    D3DXMATRIX m;
    // D3DXMatrixIdentity fills m and returns its address, so m itself is what gets copied out.
    // Otherwise the sixteen floats are taken in the order they were read.
    return v.empty() ? *D3DXMatrixIdentity(&m) : D3DXMATRIX(v.data());
}

// The pointer belongs to the optional. The GUID readers pass a temporary, which lives until their
// whole expression ends, so the result must be used within that expression and not stored.
const char* OrEmpty(const std::optional<std::string>& text) { return text ? text->c_str() : ""; }

} // namespace

CXmlDocument::CXmlDocument() : m_pDocument(std::make_unique<xml::DomDocument>()) {}

CXmlDocument::~CXmlDocument() = default;

HRESULT CXmlDocument::Load(const char* pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    // Kept before the load is tried, because WithLoadFailure asks about this path after a load
    // that failed. A null path returns earlier and leaves the old path and document alone.
    m_strPath = pszPath;
    return m_pDocument->LoadFile(platform::fs::ToNativePath(pszPath)) ? S_OK : E_FAIL;
}

const std::string& CXmlDocument::GetLoadFailure() const { return m_pDocument->GetLoadFailure(); }

bool CXmlDocument::WasLoadFailureSaid() const { return m_pDocument->WasLoadFailureSaid(); }

// Adds the DOM's reason to the caller's line when there is one, it has not been said yet and the
// file exists. For a file that is not there the line stays as the caller wrote it.
std::string CXmlDocument::WithLoadFailure(const std::string& line) const
{
    const std::string& failure = GetLoadFailure();
    if (failure.empty() || WasLoadFailureSaid() || !platform::fs::IsFileThere(m_strPath))
        return line;
    return line + ": " + failure;
}

HRESULT CXmlDocument::Save(const char* pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    // m_strPath stays the path of the last Load, so after saving under another name the log lines
    // still name the file that was read.
    return m_pDocument->SaveFile(platform::fs::ToNativePath(pszPath)) ? S_OK : E_FAIL;
}

HRESULT CXmlDocument::SaveToString(std::string* pBytes)
{
    if (!pBytes)
        return E_INVALIDARG;
    return m_pDocument->SaveBytes(pBytes) ? S_OK : E_FAIL;
}

XMLNODE CXmlDocument::GetDocumentNode() { return OrInvalid(m_pDocument->GetDocumentNode()); }

// The document node may have other children, such as comments, before its element, so the search
// goes by type and not by position.
XMLNODE CXmlDocument::GetRootElement() { return FindChildOfType(GetDocumentNode(), xml::kElementNode); }

XMLNODE CXmlDocument::FindChild(XMLNODE parent, const char* pszName)
{
    if (!IsNode(parent))
        return INVALID_XMLNODE;
    XMLNODE child = xml::GetFirstChild(parent);
    // Without a name the first child is returned whatever its type, so it may be a text or a
    // comment.
    if (!pszName)
        return OrInvalid(child);
    // Every name is compared whole: a long name must still find itself.
    std::string name = ToDom(pszName);
    // Of several children with the same name the first is found. GetNextSibling gives the siblings
    // after it whatever their names, so a caller looking for more of them must compare names
    // itself.
    while (child && !xml::NameEquals(child, name, true))
        child = xml::GetNextSibling(child);
    return OrInvalid(child);
}

XMLNODE CXmlDocument::FindChildOfType(XMLNODE parent, int nType)
{
    if (!IsNode(parent))
        return INVALID_XMLNODE;
    XMLNODE child = xml::GetFirstChild(parent);
    while (child && xml::GetType(child) != nType)
        child = xml::GetNextSibling(child);
    return OrInvalid(child);
}

XMLNODE CXmlDocument::GetNextSibling(XMLNODE node)
{
    return IsNode(node) ? OrInvalid(xml::GetNextSibling(node)) : INVALID_XMLNODE;
}

// Nodes live as long as their document, so giving a handle back frees nothing.
void CXmlDocument::ReleaseNode(XMLNODE) {}

// Returns the name's whole length even when the buffer cut it, and 0 for a bad node, whose call
// leaves the buffer untouched.
int CXmlDocument::CopyNodeName(XMLNODE node, char* pszBuffer, int nSize)
{
    if (!IsNode(node))
        return 0;
    return CopyInto(FromDom(xml::GetName(node)), pszBuffer, nSize);
}

// The caller frees the name with delete[]; a bad node gives null.
char* CXmlDocument::GetNodeName(XMLNODE node) { return IsNode(node) ? NewCopy(FromDom(xml::GetName(node))) : nullptr; }

int CXmlDocument::GetChildCount(XMLNODE node) { return IsNode(node) ? xml::GetChildCount(node) : 0; }

int CXmlDocument::GetNodeType(XMLNODE node) { return IsNode(node) ? xml::GetType(node) : 0; }

void CXmlDocument::RemoveNode(XMLNODE node)
{
    if (IsNode(node))
        m_pDocument->RemoveNode(node);
}

XMLNODE CXmlDocument::AddElement(XMLNODE parent, const char* pszName, const char* pszText)
{
    if (parent == INVALID_XMLNODE || !pszName)
        return INVALID_XMLNODE;
    XMLNODE element = m_pDocument->AppendElement(parent, ToDom(pszName));
    // AppendElement reports failure with null, while callers of this class are given
    // INVALID_XMLNODE, so the mark is changed here.
    if (!element)
        return INVALID_XMLNODE;
    // Null text leaves the element without a text node.
    if (pszText)
        m_pDocument->AppendText(element, ToDom(pszText));
    return element;
}

// The last step of the typed Add methods below. The text goes to the DOM as it stands, so text in
// the program's code page belongs in AddElement, which converts it.
XMLNODE CXmlDocument::AddTextElement(XMLNODE parent, const char* pszName, const std::string& text)
{
    // Formatted values are ASCII: no conversion needed.
    if (parent == INVALID_XMLNODE || !pszName)
        return INVALID_XMLNODE;
    XMLNODE element = m_pDocument->AppendElement(parent, ToDom(pszName));
    if (!element)
        return INVALID_XMLNODE;
    m_pDocument->AppendText(element, text);
    return element;
}

XMLNODE CXmlDocument::AddIntElement(XMLNODE parent, const char* pszName, int nValue)
{
    return AddTextElement(parent, pszName, FormatXmlInt(nValue));
}

XMLNODE CXmlDocument::AddIntArrayElement(XMLNODE parent, const char* pszName, int nCount, const int* pnValues)
{
    // A null array is written as a list of no numbers whatever nCount says, so the formatter has
    // nothing to read through the pointer.
    return AddTextElement(parent, pszName, FormatXmlIntList(pnValues ? nCount : 0, pnValues));
}

XMLNODE CXmlDocument::AddFloatElement(XMLNODE parent, const char* pszName, float fValue)
{
    return AddTextElement(parent, pszName, FormatXmlFloat(fValue));
}

XMLNODE CXmlDocument::AddFloatArrayElement(XMLNODE parent, const char* pszName, int nCount, const float* pfValues)
{
    return AddTextElement(parent, pszName, FormatXmlFloatList(pfValues ? nCount : 0, pfValues));
}

XMLNODE CXmlDocument::AddVector2Element(XMLNODE parent, const char* pszName, const D3DXVECTOR2* pv)
{
    // Unlike an array, a vector may not be null: it is read here before any check of parent or
    // name. The same holds for the matrix and the GUID below.
    return AddTextElement(parent, pszName, FormatXmlVector2(*pv));
}

XMLNODE CXmlDocument::AddVector3Element(XMLNODE parent, const char* pszName, const D3DXVECTOR3* pv)
{
    return AddTextElement(parent, pszName, FormatXmlVector3(*pv));
}

XMLNODE CXmlDocument::AddMatrixElement(XMLNODE parent, const char* pszName, const D3DXMATRIX* pm)
{
    return AddTextElement(parent, pszName, FormatXmlMatrix(*pm));
}

XMLNODE CXmlDocument::AddGuidElement(XMLNODE parent, const char* pszName, const GUID* pId)
{
    return AddTextElement(parent, pszName, FormatXmlGuid(*pId));
}

HRESULT CXmlDocument::SetAttribute(XMLNODE element, const char* pszName, const char* pszValue)
{
    // A file's name the program read but could not hold goes back as the
    // user wrote it, not as the code points it was shown with.
    return SetTextAttribute(element, pszName, platform::fs::WrittenNameText(pszValue ? pszValue : kNoText));
}

// The typed setters all end here. The name is converted, and a null one becomes "No Name"; text
// must already be in the DOM's encoding. A bad node and a refusal by the DOM give the same
// E_INVALIDARG.
HRESULT CXmlDocument::SetTextAttribute(XMLNODE element, const char* pszName, const std::string& text)
{
    if (!IsNode(element))
        return E_INVALIDARG;
    bool set = m_pDocument->SetAttribute(element, ToDom(pszName ? pszName : kNoName), text);
    return set ? S_OK : E_INVALIDARG;
}

HRESULT CXmlDocument::SetIntAttribute(XMLNODE element, const char* pszName, int nValue)
{
    return SetTextAttribute(element, pszName, FormatXmlInt(nValue));
}

HRESULT CXmlDocument::SetIntArrayAttribute(XMLNODE element, const char* pszName, int nCount, const int* pnValues)
{
    // As in AddIntArrayElement, a null array counts as empty.
    return SetTextAttribute(element, pszName, FormatXmlIntList(pnValues ? nCount : 0, pnValues));
}

HRESULT CXmlDocument::SetFloatAttribute(XMLNODE element, const char* pszName, float fValue)
{
    return SetTextAttribute(element, pszName, FormatXmlFloat(fValue));
}

HRESULT CXmlDocument::SetFloatArrayAttribute(XMLNODE element, const char* pszName, int nCount,
                                             const float* pfValues)
{
    return SetTextAttribute(element, pszName, FormatXmlFloatList(pfValues ? nCount : 0, pfValues));
}

HRESULT CXmlDocument::SetVector2Attribute(XMLNODE element, const char* pszName, const D3DXVECTOR2* pv)
{
    // pv must not be null; it is read before the element is checked.
    return SetTextAttribute(element, pszName, FormatXmlVector2(*pv));
}

HRESULT CXmlDocument::SetVector3Attribute(XMLNODE element, const char* pszName, const D3DXVECTOR3* pv)
{
    return SetTextAttribute(element, pszName, FormatXmlVector3(*pv));
}

HRESULT CXmlDocument::SetMatrixAttribute(XMLNODE element, const char* pszName, const D3DXMATRIX* pm)
{
    return SetTextAttribute(element, pszName, FormatXmlMatrix(*pm));
}

HRESULT CXmlDocument::SetGuidAttribute(XMLNODE element, const char* pszName, const GUID* pId)
{
    return SetTextAttribute(element, pszName, FormatXmlGuid(*pId));
}

// The caller frees the result with delete[]. An attribute that is there but empty gives an empty
// copy, not pszDefault; null comes back for a bad node, or when both the attribute and the default
// are missing.
char* CXmlDocument::GetStringAttribute(XMLNODE node, const char* pszName, const char* pszDefault)
{
    return StringOr(node, AttributeText(node, pszName), pszDefault);
}

int CXmlDocument::CopyStringAttribute(XMLNODE node, const char* pszName, char* pszBuffer, int nSize)
{
    return CopyText(AttributeText(node, pszName), pszBuffer, nSize);
}

std::optional<std::string> CXmlDocument::GetFileNameAttribute(XMLNODE node, const char* pszName)
{
    const std::optional<std::string> text = AttributeText(node, pszName);
    if (!text)
        return std::nullopt;
    // Given the DOM's own text and not FromDom's, whose blanks would lose the characters the code
    // page lacks and with them the file's name.
    return platform::fs::ReadFileName(*text, m_strPath);
}

int CXmlDocument::CopyFileNameAttribute(XMLNODE node, const char* pszName, char* pszBuffer, int nSize)
{
    const std::optional<std::string> name = GetFileNameAttribute(node, pszName);
    // The length is that of the whole name, so a result of nSize or more means that the buffer
    // holds only its start.
    return name ? CopyInto(*name, pszBuffer, nSize) : 0;
}

int CXmlDocument::GetIntAttribute(XMLNODE node, const char* pszName, int nDefault)
{
    return IntOr(AttributeText(node, pszName), nDefault, Named(m_strPath, pszName));
}

float CXmlDocument::GetFloatAttribute(XMLNODE node, const char* pszName, float fDefault)
{
    return FloatOr(AttributeText(node, pszName), fDefault, Named(m_strPath, pszName));
}

float CXmlDocument::GetCheckedFloatAttribute(XMLNODE node, const char* pszName, float fDefault,
                                             FileNumberRange range)
{
    // Only a number that is there is checked: a missing one is the reader's
    // own default, which it may keep outside the editors' range.
    const std::optional<std::string> text = AttributeText(node, pszName);
    if (!text)
        return fDefault;
    // In a range of 1..10 with a default of 20, a missing attribute gives 20, "abc" gives 10 and
    // "0.5" gives 1, or 10 when the range sends low values to the default.
    const Field field = Named(m_strPath, pszName);
    float value = fDefault;
    const platform::WholeDecimal why = JudgeXmlFloat(text->c_str(), &value);
    // The temporary made by Shown lives until the call returns, which is as long as
    // CheckFileNumber uses the pointer.
    if (why == platform::WholeDecimal::kNumber)
        return CheckFileNumber(field.file, pszName, value, fDefault, range, Shown(*text).c_str());
    // Text that is no number stands for no value, as infinity does.
    const float fUsed = FileNumberFallback(fDefault, range);
    SayRefused(field, *text, FileNumberFault(why), FormatXmlFloat(fUsed) + " is used");
    return fUsed;
}

// The whole-number twin of GetCheckedFloatAttribute: a missing attribute gives nDefault as it is,
// while one that stands in for refused text is held to the range. nLowest must not exceed
// nHighest, as std::clamp requires.
int CXmlDocument::GetCheckedIntAttribute(XMLNODE node, const char* pszName, int nDefault, int nLowest, int nHighest,
                                         bool bBelowTakesDefault)
{
    const std::optional<std::string> text = AttributeText(node, pszName);
    if (!text)
        return nDefault;
    int value = nDefault;
    const platform::WholeDecimal why = JudgeXmlInt(text->c_str(), &value);
    const bool bNumber = why == platform::WholeDecimal::kNumber;
    if (bNumber && value >= nLowest && value <= nHighest)
        return value;
    const bool bNoValue = !bNumber || (bBelowTakesDefault && value < nLowest);
    // With a range of 1..10 and a default of 4, "25" gives 10, "abc" gives 4, and "0" gives 1, or
    // 4 when bBelowTakesDefault is set.
    const int nUsed = std::clamp(bNoValue ? nDefault : value, nLowest, nHighest);
    const std::string fault = bNumber ? "lies outside " + FormatXmlInt(nLowest) + ".." + FormatXmlInt(nHighest)
                                      : std::string(FileNumberFault(why));
    SayRefused(Named(m_strPath, pszName), *text, fault, FormatXmlInt(nUsed) + " is used");
    return nUsed;
}

// The caller frees the array with delete[]. It is null when the attribute is missing or refused,
// and pnCount, which may be null, then receives 0.
int* CXmlDocument::GetIntArrayAttribute(XMLNODE node, const char* pszName, int* pnCount)
{
    return IntArray(AttributeText(node, pszName), pnCount, Named(m_strPath, pszName));
}

float* CXmlDocument::GetFloatArrayAttribute(XMLNODE node, const char* pszName, int* pnCount)
{
    return FloatArray(AttributeText(node, pszName), pnCount, Named(m_strPath, pszName));
}

// A missing attribute gives the origin without a log line, so the result alone does not tell it
// from a written 0, 0.
D3DXVECTOR2 CXmlDocument::GetVector2Attribute(XMLNODE node, const char* pszName)
{
    return Vector2Or(AttributeText(node, pszName), Named(m_strPath, pszName));
}

D3DXVECTOR3 CXmlDocument::GetVector3Attribute(XMLNODE node, const char* pszName)
{
    return Vector3Or(AttributeText(node, pszName), Named(m_strPath, pszName));
}

D3DXMATRIX CXmlDocument::GetMatrixAttribute(XMLNODE node, const char* pszName)
{
    // Needs exactly sixteen numbers; a missing or refused matrix becomes the identity, which
    // leaves points where they are.
    return MatrixOr(AttributeText(node, pszName), Named(m_strPath, pszName));
}

// Takes no default and adds no log line here: a missing attribute is read as empty text, and the
// answer is whatever ReadXmlGuid makes of that.
GUID CXmlDocument::GetGuidAttribute(XMLNODE node, const char* pszName)
{
    return ReadXmlGuid(OrEmpty(AttributeText(node, pszName)));
}

// From here on the readers take the node's own value instead of an attribute, under the same
// rules; as with attributes, a missing value returns 0 and leaves the buffer alone.
int CXmlDocument::CopyNodeValue(XMLNODE node, char* pszBuffer, int nSize)
{
    return CopyText(ValueText(node), pszBuffer, nSize);
}

char* CXmlDocument::GetNodeValue(XMLNODE node, const char* pszDefault)
{
    // The node is passed along with its text because a bad node gives null while a real node
    // without a value gives a copy of pszDefault.
    return StringOr(node, ValueText(node), pszDefault);
}

// There is no attribute name to report, so a refusal names the field after the node.
int CXmlDocument::GetIntValue(XMLNODE node, int nDefault) { return IntOr(ValueText(node), nDefault, Named(m_strPath, node)); }

float CXmlDocument::GetFloatValue(XMLNODE node, float fDefault)
{
    return FloatOr(ValueText(node), fDefault, Named(m_strPath, node));
}

// The array is the caller's to free with delete[], and null with a count of 0 when there is no
// usable list.
int* CXmlDocument::GetIntArrayValue(XMLNODE node, int* pnCount)
{
    return IntArray(ValueText(node), pnCount, Named(m_strPath, node));
}

float* CXmlDocument::GetFloatArrayValue(XMLNODE node, int* pnCount)
{
    return FloatArray(ValueText(node), pnCount, Named(m_strPath, node));
}

D3DXVECTOR2 CXmlDocument::GetVector2Value(XMLNODE node) { return Vector2Or(ValueText(node), Named(m_strPath, node)); }

D3DXVECTOR3 CXmlDocument::GetVector3Value(XMLNODE node) { return Vector3Or(ValueText(node), Named(m_strPath, node)); }

// A node without a value gives the identity unsaid; text that is not sixteen numbers gives it with
// a log line.
D3DXMATRIX CXmlDocument::GetMatrixValue(XMLNODE node) { return MatrixOr(ValueText(node), Named(m_strPath, node)); }

GUID CXmlDocument::GetGuidValue(XMLNODE node) { return ReadXmlGuid(OrEmpty(ValueText(node))); }
