// Feeds arbitrary bytes to CXmlDocument::Load, then reads everything a
// reader of the program could read and saves what loaded. A document that
// loaded must save, and what it saved must load again: otherwise the
// program would write a file it cannot read back.
#include "app/xml/XmlDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ScratchFile(const char* name)
{
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/brelmora-fuzz-" + std::to_string(getpid()) + "-" + name;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void ReadNode(CXmlDocument& doc, XMLNODE node)
{
    static const char* const kAttributes[] = {"Name", "Coords", "Matrix", "Flags", "Id"};
    char buffer[16];
    delete[] doc.GetNodeName(node);
    doc.CopyNodeName(node, buffer, sizeof buffer);
    doc.CopyNodeValue(node, buffer, sizeof buffer);
    delete[] doc.GetNodeValue(node, "default");
    doc.GetIntValue(node, 0);
    doc.GetMatrixValue(node);
    doc.GetGuidValue(node);
    int count = 0;
    delete[] doc.GetFloatArrayValue(node, &count);
    for (const char* name : kAttributes) {
        delete[] doc.GetStringAttribute(node, name, nullptr);
        doc.CopyStringAttribute(node, name, buffer, sizeof buffer);
        doc.GetVector3Attribute(node, name);
        delete[] doc.GetIntArrayAttribute(node, name, &count);
    }
    doc.ReleaseNode(doc.FindChild(node, "scene"));
}

// Depth first, as the program's readers walk: first child, next sibling.
void ReadAll(CXmlDocument& doc)
{
    std::vector<XMLNODE> pending{doc.GetDocumentNode()};
    while (!pending.empty()) {
        XMLNODE node = pending.back();
        pending.pop_back();
        ReadNode(doc, node);
        for (XMLNODE child = doc.FindChild(node, nullptr); child != INVALID_XMLNODE;
             child = doc.GetNextSibling(child))
            pending.push_back(child);
    }
}

const std::string g_input = ScratchFile("input.xml");
const std::string g_output = ScratchFile("output.xml");

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit([] {
        std::remove(g_input.c_str());
        std::remove(g_output.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& input = g_input;
    const std::string& output = g_output;
    WriteBytes(input, data, size);
    CXmlDocument doc;
    if (doc.Load(input.c_str()) != S_OK)
        return 0;
    ReadAll(doc);
    if (doc.Save(output.c_str()) != S_OK)
        std::abort();
    CXmlDocument again;
    if (again.Load(output.c_str()) != S_OK)
        std::abort();
    return 0;
}
