// The tagged value that crosses the boundary between the program and the
// behaviour engine: action arguments, predicate answers, entity globals,
// blackboard entries and parameter lists. It holds a float, an integer, a
// boolean, an entity, a vector, an opaque pointer, an owned string, a
// borrowed constant string or an array of further values; arrays of arrays
// are tables of rows.
//
// Both sides link this code, so an engine's values and the program's agree.
// Owned string text is allocated and freed through the callback object
// registered at the engine's start, so both sides use one allocator for it.
// Copies of an array value share one list: a change through any copy shows
// through all.
//
// A typed access on a value of another type, an element index outside the
// list, or list access on a value without one is a programming error of the
// caller: it is reported with the violated condition and the source name
// "ai_params", and the access does nothing or returns a neutral value (0,
// an empty text, an invalid value), so a bad answer never crashes anyone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CSimbionCallbacks;

enum AI_ParamType : int32_t {
    kAI_Invalid = -1,
    kAI_Float = 0,
    kAI_String = 1,
    kAI_Entity = 2,
    kAI_Vector = 3,
    kAI_Data = 4,
    kAI_StrConst = 5,
    kAI_Integer = 6,
    kAI_Boolean = 7,
    kAI_Array = 8,
};

// An entity identifier, a type of its own so it never passes for an integer.
enum class AI_EntityId : int32_t {};

struct AI_Vector {
    float x, y, z;
};

class AI_Param;
using AI_ParamList = std::vector<AI_Param>;
// The shared list of an array value; it lives while any value holds it.
using AI_ArrayHandle = std::shared_ptr<AI_ParamList>;

class AI_Param {
public:
    // Where failed checks go: the source name and the condition's text.
    using ReportFunction = void (*)(const char* pszSource, const char* pszCondition);

    AI_Param() = default;
    explicit AI_Param(float f);
    explicit AI_Param(int n);
    explicit AI_Param(bool b);
    explicit AI_Param(const char* pszText);
    explicit AI_Param(void* pData);
    explicit AI_Param(AI_EntityId entity);
    explicit AI_Param(const AI_Vector& v);
    AI_Param(float x, float y, float z);
    explicit AI_Param(const AI_ArrayHandle& list);
    AI_Param(const AI_Param& other);
    AI_Param& operator=(const AI_Param& other);
    ~AI_Param();

    // The callback object that allocates and frees string text; the engine's
    // start registers it.
    static void SetCallbacks(CSimbionCallbacks* pCallbacks);
    static CSimbionCallbacks* GetCallbacks() { return s_pCallbacks; }
    // Null restores the default: a line on standard error.
    static void SetReportFunction(ReportFunction pfnReport);

    AI_ParamType GetType() const { return m_type; }
    // Unchecked. A changed type starts from an empty value (a string's text
    // is freed first); a change to an array attaches a new empty list.
    void SetType(AI_ParamType type);

    float GetFloat() const;
    int GetInteger() const;
    bool GetBoolean() const;
    // An owned or a constant string; never null.
    const char* GetString() const;
    AI_EntityId GetEntity() const;
    AI_Vector GetVector() const;
    void* GetData() const;
    AI_ArrayHandle GetArray() const;

    float* FloatRef();
    int* IntegerRef();
    bool* BooleanRef();
    AI_EntityId* EntityRef();
    AI_Vector* VectorRef();
    void** DataRef();

    // Each accepts a value of its own type or an invalid one.
    void SetString(const char* pszText);
    void SetStrConst(const char* pszText);
    void SetFloat(float f);
    void SetInteger(int n);
    void SetBoolean(bool b);
    void SetEntity(AI_EntityId entity);
    void SetVector(float x, float y, float z);
    void SetVector(const AI_Vector& v);
    void SetData(void* pData);
    void MakeArray();
    void SetArray(const AI_ArrayHandle& list);

    // Arrays.
    int GetSize() const;
    AI_Param GetElement(int index) const;
    void RemoveElement(int index);
    void AddElement(const AI_Param& value);
    void InsertElement(int index, const AI_Param& value);
    void SetElement(int index, const AI_Param& value);
    // The size afterwards.
    int EnsureSize(int n);
    void Resize(int n);
    void AppendArray(const AI_Param& array);
    void Append(const AI_Param& array) { AppendArray(array); }

    // Tables: arrays whose elements are the rows.
    int GetRowCount() const { return GetSize(); }
    int GetColumnCount() const;
    AI_Param GetRow(int r) const { return GetElement(r); }
    AI_Param GetCell(int r, int c) const;
    AI_Param GetColumn(int c) const;
    void SetCell(int r, int c, const AI_Param& value);
    void SetRow(int r, const AI_Param& row) { SetElement(r, row); }
    void SetColumn(int c, const AI_Param& column);
    void InsertRow(int r, const AI_Param& row) { InsertElement(r, row); }
    void InsertColumn(int c, const AI_Param& column);
    void AddRow(const AI_Param& row) { InsertElement(GetRowCount(), row); }
    void AddColumn(const AI_Param& column) { InsertColumn(GetColumnCount(), column); }
    void RemoveRow(int r) { RemoveElement(r); }
    void RemoveColumn(int c);
    void SetTableSize(int rows, int columns);
    void EnsureTableSize(int rows, int columns);

private:
    union Value {
        float f;
        int32_t n;
        bool b;
        AI_EntityId entity;
        void* pData;
        char* pszString;
        const char* pszConst;
        AI_Vector v;
    };

    void CopyValue(const AI_Param& source);
    void CopyString(const char* pszText);
    // Releases owned string text through the registered callbacks.
    void FreeData();
    void ClearValue();
    bool Check(bool bHolds, const char* pszCondition) const;
    bool CheckSetter(AI_ParamType type, const char* pszCondition) const;
    template <typename T> void SetTyped(AI_ParamType type, const char* pszCondition, T Value::*field, T value);
    bool CheckList() const;
    bool CheckIndex(int index) const;
    // Turns a row into an array when it is not one, and sizes it.
    static void ShapeRow(AI_Param* pRow, int columns, bool bExact);

    friend class CSimbionCallbacks;
    char* OwnedText() const { return m_type == kAI_String ? m_value.pszString : nullptr; }

    AI_ParamType m_type = kAI_Invalid;
    Value m_value{};
    AI_ArrayHandle m_arrayList;

    static CSimbionCallbacks* s_pCallbacks;
};
