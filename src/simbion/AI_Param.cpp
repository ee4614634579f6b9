/*
 * Implements a tagged value: m_type says which member of the m_value union counts, while arrays
 * live beside it in a shared list. Accessors compare the type first, and on a mismatch report the
 * failed condition and fall back to a harmless result instead of converting. Owned text is
 * allocated and freed through the registered callbacks, so these must be set before a text is
 * stored. Copying a parameter duplicates its text but shares its array, and the table methods
 * build on that: a table is an array whose elements are row arrays, changed through copies of the
 * rows.
 */
#include "simbion/AI_Param.h"

#include "simbion/SimbionCallbacks.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSource = "ai_params";
// An engine that asks for a list of billions of elements has a bug; growing
// beyond this is refused instead of exhausting the memory.
constexpr int kMaxArraySize = 1 << 24;

void ReportToStandardError(const char* pszSource, const char* pszCondition)
{
    std::fprintf(stderr, "%s: failed check: %s\n", pszSource, pszCondition);
}

// One function serves all parameters. It is never null, because SetReportFunction puts the default
// back when given null, so Check calls it without a test.
AI_Param::ReportFunction s_pfnReport = ReportToStandardError;

} // namespace

CSimbionCallbacks* AI_Param::s_pCallbacks = nullptr;

AI_Param::AI_Param(float f) : m_type(kAI_Float) { m_value.f = f; }
AI_Param::AI_Param(int n) : m_type(kAI_Integer) { m_value.n = n; }
AI_Param::AI_Param(bool b) : m_type(kAI_Boolean) { m_value.b = b; }
AI_Param::AI_Param(void* pData) : m_type(kAI_Data) { m_value.pData = pData; }
AI_Param::AI_Param(AI_EntityId entity) : m_type(kAI_Entity) { m_value.entity = entity; }
AI_Param::AI_Param(const AI_Vector& v) : m_type(kAI_Vector) { m_value.v = v; }
AI_Param::AI_Param(float x, float y, float z) : AI_Param(AI_Vector{x, y, z}) {}

// The type is a text even when the copy fails; the pointer is then null and GetString gives an
// empty text.
AI_Param::AI_Param(const char* pszText) : m_type(kAI_String)
{
    CopyString(pszText);
}

// The list is shared with the caller, not copied. A null handle becomes a fresh empty list, so
// that an array has a list to work on.
AI_Param::AI_Param(const AI_ArrayHandle& list)
    : m_type(kAI_Array), m_arrayList(list ? list : std::make_shared<AI_ParamList>())
{
}

AI_Param::AI_Param(const AI_Param& other)
{
    CopyValue(other);
}

AI_Param& AI_Param::operator=(const AI_Param& other)
{
    // Without this test FreeData would release the very text that CopyValue is about to read.
    if (this == &other)
        return *this;
    FreeData();
    CopyValue(other);
    return *this;
}

AI_Param::~AI_Param()
{
    FreeData();
}

void AI_Param::SetCallbacks(CSimbionCallbacks* pCallbacks)
{
    s_pCallbacks = pCallbacks;
}

void AI_Param::SetReportFunction(ReportFunction pfnReport)
{
    s_pfnReport = pfnReport ? pfnReport : ReportToStandardError;
}

// Overwrites without freeing, so a caller that may own a text must call FreeData first, as the
// assignment does. Constant texts and data pointers are copied as bare pointers.
void AI_Param::CopyValue(const AI_Param& source)
{
    m_type = source.m_type;
    m_value = Value{};
    m_arrayList.reset();
    if (m_type == kAI_String)
        CopyString(source.m_value.pszString);
    else if (m_type == kAI_Array)
        m_arrayList = source.m_arrayList;
    else
        m_value = source.m_value;
}

void AI_Param::CopyString(const char* pszText)
{
    m_value.pszString = nullptr;
    if (!pszText)
        pszText = "";
    if (!Check(s_pCallbacks != nullptr, "callbacks registered"))
        return;
    const size_t length = std::strlen(pszText);
    // The length passed leaves out the terminator but length + 1 bytes are written below: for
    // "abc" the callback is told 3 and must give room for 4.
    char* copy = static_cast<char*>(s_pCallbacks->AllocateParamData(kAI_String, int(length)));
    if (!copy)
        return;
    std::memcpy(copy, pszText, length + 1);
    m_value.pszString = copy;
}

// Goes by the current type, so it must run before m_type changes. Clearing the pointer afterwards
// keeps a second call, such as the destructor's, from freeing the text again.
void AI_Param::FreeData()
{
    if (m_type == kAI_String && m_value.pszString && s_pCallbacks)
        s_pCallbacks->FreeParamData(this);
    if (m_type == kAI_String)
        m_value.pszString = nullptr;
}

void AI_Param::ClearValue()
{
    FreeData();
    // Every byte, not only the first member's: assigning Value{} leaves the
    // bytes past the float to the compiler, and a text pointer read later
    // must not see the old bits.
    std::memset(&m_value, 0, sizeof m_value);
}

bool AI_Param::Check(bool bHolds, const char* pszCondition) const
{
    if (!bHolds)
        s_pfnReport(kSource, pszCondition);
    return bHolds;
}

bool AI_Param::CheckSetter(AI_ParamType type, const char* pszCondition) const
{
    // An unset parameter takes on the setter's type; one of another type is refused. SetInteger(5)
    // on a float therefore reports and leaves the float as it was.
    return Check(m_type == type || m_type == kAI_Invalid, pszCondition);
}

// The member pointer picks the union member that belongs to the type. No text can be lost here,
// since a parameter holding one fails the check.
template <typename T> void AI_Param::SetTyped(AI_ParamType type, const char* pszCondition, T Value::*field, T value)
{
    if (CheckSetter(type, pszCondition)) {
        m_type = type;
        m_value.*field = value;
    }
}

bool AI_Param::CheckList() const
{
    return Check(m_type == kAI_Array && m_arrayList, "type == kAI_Array");
}

// The conditions stop at the first failure, so the list is known to exist before its size is read,
// and one bad call gives one report.
bool AI_Param::CheckIndex(int index) const
{
    // A negative index would reach memory before the list.
    return CheckList() && Check(index >= 0, "index >= 0") &&
           Check(index < (int)m_arrayList->size(), "index < (int) _arrayList->size()");
}

void AI_Param::SetType(AI_ParamType type)
{
    // Asking for the type it already has keeps the value: an array keeps its elements.
    if (type == m_type)
        return;
    // The old bits would otherwise be read as a text pointer, or a text
    // would be lost.
    ClearValue();
    m_type = type;
    if (type == kAI_Array)
        m_arrayList = std::make_shared<AI_ParamList>();
}

// Read access. --------------------------------------------------------------

float AI_Param::GetFloat() const
{
    // Types must match exactly: an integer 3 read here is reported and gives 0, not 3.
    return Check(m_type == kAI_Float, "type==kAI_Float") ? m_value.f : 0.0f;
}

int AI_Param::GetInteger() const
{
    return Check(m_type == kAI_Integer, "type==kAI_Integer") ? m_value.n : 0;
}

bool AI_Param::GetBoolean() const
{
    return Check(m_type == kAI_Boolean, "type==kAI_Boolean") ? m_value.b : false;
}

const char* AI_Param::GetString() const
{
    if (!Check(m_type == kAI_String || m_type == kAI_StrConst, "(type==kAI_String) || (type==kAI_StrConst)"))
        return "";
    // The two kinds of text lie in different union members; a null in either reads as an empty
    // text.
    const char* text = m_type == kAI_String ? m_value.pszString : m_value.pszConst;
    return text ? text : "";
}

AI_EntityId AI_Param::GetEntity() const
{
    return Check(m_type == kAI_Entity, "type==kAI_Entity") ? m_value.entity : AI_EntityId{};
}

AI_Vector AI_Param::GetVector() const
{
    return Check(m_type == kAI_Vector, "type==kAI_Vector") ? m_value.v : AI_Vector{0, 0, 0};
}

void* AI_Param::GetData() const
{
    return Check(m_type == kAI_Data, "type==kAI_Data") ? m_value.pData : nullptr;
}

AI_ArrayHandle AI_Param::GetArray() const
{
    // The caller gets the live list, so its changes show in this parameter. After a failed check
    // it gets a new list that belongs to nobody else.
    return CheckList() ? m_arrayList : std::make_shared<AI_ParamList>();
}

namespace {

// What a reference accessor hands out after a failed check: writing through
// it must not touch a value of another type.
template <typename T> T* Scratch()
{
    // One slot per type and thread: the next failed access of that type resets it, so values
    // written here do not last.
    thread_local T scratch{};
    scratch = T{};
    return &scratch;
}

} // namespace

float* AI_Param::FloatRef()
{
    // The pointer leads into this parameter's own storage. It holds only while the parameter stays
    // in place, and an element moves when its list grows.
    return Check(m_type == kAI_Float, "type==kAI_Float") ? &m_value.f : Scratch<float>();
}

int* AI_Param::IntegerRef()
{
    return Check(m_type == kAI_Integer, "type==kAI_Integer") ? &m_value.n : Scratch<int>();
}

bool* AI_Param::BooleanRef()
{
    return Check(m_type == kAI_Boolean, "type==kAI_Boolean") ? &m_value.b : Scratch<bool>();
}

AI_EntityId* AI_Param::EntityRef()
{
    return Check(m_type == kAI_Entity, "type==kAI_Entity") ? &m_value.entity : Scratch<AI_EntityId>();
}

AI_Vector* AI_Param::VectorRef()
{
    return Check(m_type == kAI_Vector, "type==kAI_Vector") ? &m_value.v : Scratch<AI_Vector>();
}

void** AI_Param::DataRef()
{
    return Check(m_type == kAI_Data, "type==kAI_Data") ? &m_value.pData : Scratch<void*>();
}

// Write access. -------------------------------------------------------------

namespace {
constexpr const char* kStringSetterCheck = "(type==kAI_String) || (type==kAI_StrConst) || (type==kAI_Invalid)";
}

void AI_Param::SetString(const char* pszText)
{
    if (!Check(m_type == kAI_String || m_type == kAI_StrConst || m_type == kAI_Invalid, kStringSetterCheck))
        return;
    // Copied before the old text goes: the new text may be the old one.
    AI_Param copy(pszText);
    FreeData();
    m_type = kAI_String;
    // Takes the new text over from the temporary, whose pointer is then cleared so that its
    // destructor does not free it.
    m_value.pszString = copy.m_value.pszString;
    copy.m_value.pszString = nullptr;
}

void AI_Param::SetStrConst(const char* pszText)
{
    if (!Check(m_type == kAI_String || m_type == kAI_StrConst || m_type == kAI_Invalid, kStringSetterCheck))
        return;
    FreeData();
    m_type = kAI_StrConst;
    // Only the pointer is kept. The caller must keep the text alive as long as this parameter or a
    // copy of it may be read.
    m_value.pszConst = pszText;
}

void AI_Param::SetFloat(float f)
{
    SetTyped(kAI_Float, "(type==kAI_Float) || (type==kAI_Invalid)", &Value::f, f);
}

void AI_Param::SetInteger(int n)
{
    SetTyped(kAI_Integer, "(type==kAI_Integer) || (type==kAI_Invalid)", &Value::n, n);
}

void AI_Param::SetBoolean(bool b)
{
    SetTyped(kAI_Boolean, "(type==kAI_Boolean) || (type==kAI_Invalid)", &Value::b, b);
}

void AI_Param::SetEntity(AI_EntityId entity)
{
    SetTyped(kAI_Entity, "(type==kAI_Entity) || (type==kAI_Invalid)", &Value::entity, entity);
}

void AI_Param::SetVector(float x, float y, float z)
{
    SetVector(AI_Vector{x, y, z});
}

void AI_Param::SetVector(const AI_Vector& v)
{
    SetTyped(kAI_Vector, "(type==kAI_Vector) || (type==kAI_Invalid)", &Value::v, v);
}

void AI_Param::SetData(void* pData)
{
    SetTyped(kAI_Data, "(type==kAI_Data) || (type==kAI_Invalid)", &Value::pData, pData);
}

void AI_Param::MakeArray()
{
    // An existing array is refused too, so its elements cannot be dropped by accident; SetArray is
    // the call that replaces a list.
    if (Check(m_type == kAI_Invalid, "type == kAI_Invalid")) {
        m_type = kAI_Array;
        m_arrayList = std::make_shared<AI_ParamList>();
    }
}

void AI_Param::SetArray(const AI_ArrayHandle& list)
{
    if (CheckSetter(kAI_Array, "(type == kAI_Invalid) || (type == kAI_Array)")) {
        m_type = kAI_Array;
        m_arrayList = list ? list : std::make_shared<AI_ParamList>();
    }
}

// Arrays. -------------------------------------------------------------------

int AI_Param::GetSize() const
{
    return CheckList() ? int(m_arrayList->size()) : 0;
}

AI_Param AI_Param::GetElement(int index) const
{
    return CheckIndex(index) ? (*m_arrayList)[size_t(index)] : AI_Param();
}

void AI_Param::RemoveElement(int index)
{
    if (CheckIndex(index))
        m_arrayList->erase(m_arrayList->begin() + index);
}

void AI_Param::AddElement(const AI_Param& value)
{
    // The test runs before the append, so a list can reach kMaxArraySize exactly but not pass it.
    if (CheckList() && Check(GetSize() < kMaxArraySize, "n <= kMaxArraySize"))
        m_arrayList->push_back(value);
}

void AI_Param::InsertElement(int index, const AI_Param& value)
{
    if (!CheckList() || !Check(index >= 0, "index >= 0") || !Check(index < kMaxArraySize, "n <= kMaxArraySize"))
        return;
    // The value may be an element of this very list: copied before it moves.
    const AI_Param copy(value);
    // Pads a short list up to the index. Inserting at 5 into 2 elements first adds 3 default ones,
    // and the list ends with 6.
    EnsureSize(index);
    m_arrayList->insert(m_arrayList->begin() + index, copy);
}

void AI_Param::SetElement(int index, const AI_Param& value)
{
    if (!CheckList() || !Check(index >= 0, "index >= 0") || !Check(index < kMaxArraySize, "n <= kMaxArraySize"))
        return;
    const AI_Param copy(value);
    // Index 5 needs 6 elements; a list already longer keeps its length.
    EnsureSize(index + 1);
    (*m_arrayList)[size_t(index)] = copy;
}

// Grows but never shrinks. The result is the real size, so a refused growth shows as a number
// below n.
int AI_Param::EnsureSize(int n)
{
    if (!CheckList())
        return 0;
    if (n > GetSize())
        Resize(n);
    return GetSize();
}

void AI_Param::Resize(int n)
{
    if (CheckList() && Check(n >= 0, "n >= 0") && Check(n <= kMaxArraySize, "n <= kMaxArraySize"))
        m_arrayList->resize(size_t(n));
}

void AI_Param::AppendArray(const AI_Param& array)
{
    if (!CheckList())
        return;
    // A copy first: the array may be this one.
    const AI_ParamList elements = *array.GetArray();
    // All or nothing: when the sum exceeds the limit no element is added. An argument that is not
    // an array is reported by GetArray and adds nothing.
    if (Check(GetSize() + elements.size() <= size_t(kMaxArraySize), "n <= kMaxArraySize"))
        m_arrayList->insert(m_arrayList->end(), elements.begin(), elements.end());
}

// Tables. -------------------------------------------------------------------

int AI_Param::GetColumnCount() const
{
    if (m_type != kAI_Array || !m_arrayList || m_arrayList->empty())
        return 0;
    // The first row stands for the whole table; rows of other lengths are not noticed.
    return m_arrayList->front().GetSize();
}

AI_Param AI_Param::GetCell(int r, int c) const
{
    // A bad row yields a default parameter, on which the second lookup fails too, so one wrong row
    // index gives two reports.
    return GetElement(r).GetElement(c);
}

AI_Param AI_Param::GetColumn(int c) const
{
    AI_Param column;
    column.MakeArray();
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r)
        column.AddElement(GetCell(r, c));
    return column;
}

void AI_Param::SetCell(int r, int c, const AI_Param& value)
{
    if (!CheckList() || !Check(r >= 0, "index >= 0") || !Check(c >= 0, "index >= 0"))
        return;
    // Cell (2, 3) needs at least 3 rows of 4 columns, and the other rows are widened as well.
    EnsureTableSize(r + 1, c + 1);
    // The row shares its list with the table's element.
    GetElement(r).SetElement(c, value);
}

void AI_Param::SetColumn(int c, const AI_Param& column)
{
    const int rows = GetRowCount();
    // Follows the table's rows: surplus entries of the column are ignored, while a missing one is
    // reported and stores a default parameter in the cell.
    for (int r = 0; r < rows; ++r)
        GetElement(r).SetElement(c, column.GetElement(r));
}

void AI_Param::InsertColumn(int c, const AI_Param& column)
{
    const int rows = GetRowCount();
    // A row shorter than c is padded by InsertElement, so the new entry still lands at column c.
    for (int r = 0; r < rows; ++r)
        GetElement(r).InsertElement(c, column.GetElement(r));
}

void AI_Param::RemoveColumn(int c)
{
    const int rows = GetRowCount();
    // A row without column c is reported and stays as it is, while the others still lose theirs.
    for (int r = 0; r < rows; ++r)
        GetElement(r).RemoveElement(c);
}

void AI_Param::ShapeRow(AI_Param* pRow, int columns, bool bExact)
{
    // A row that is no array loses its value and becomes an empty one. This also gives newly added
    // rows a list of their own.
    if (pRow->m_type != kAI_Array)
        pRow->SetType(kAI_Array);
    if (bExact)
        pRow->Resize(columns);
    else
        pRow->EnsureSize(columns);
}

void AI_Param::SetTableSize(int rows, int columns)
{
    if (!CheckList())
        return;
    Resize(rows);
    // A different size means that Resize refused the count; the rows are then left unshaped.
    if (GetSize() != rows)
        return;
    for (AI_Param& row : *m_arrayList)
        ShapeRow(&row, columns, true);
}

void AI_Param::EnsureTableSize(int rows, int columns)
{
    if (!CheckList())
        return;
    EnsureSize(rows);
    // Runs over old rows as well as new ones, so that none ends up shorter than columns; longer
    // rows are not cut.
    for (AI_Param& row : *m_arrayList)
        ShapeRow(&row, columns, false);
}
