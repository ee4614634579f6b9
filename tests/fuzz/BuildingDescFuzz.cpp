// Building descriptions of any bytes: reading must refuse what no building
// can have, so that the generator's counts and sizes stay within bounds,
// and a description read must write and read back the same.
#include "FuzzFolder.h"
#include "buildings/BldgDesc.h"

#include <cmath>

namespace {

bool Readable(CXmlDocument& doc, const char* path, BldgDesc* pDesc)
{
    if (doc.Load(path) != S_OK)
        return false;
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE)
        return false;
    pDesc->Load(&doc, root);
    doc.ReleaseNode(root);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnterScratchFolder("building");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes("input.xml", data, size);
    CXmlDocument doc;
    BldgDesc d;
    if (!Readable(doc, "input.xml", &d))
        return 0;
    // What the generator loops over and divides by.
    if (d.Stories < 0 || d.Stories > 200 || d.XdoorRepeat < 0 || d.XdoorRepeat > 256 || d.YwindowRepeat > 256 ||
        !std::isfinite(d.Xdim) || !std::isfinite(d.UpperFloorHeight))
        std::abort();
    d.ComputeHeights();
    CXmlDocument out;
    d.Save(&out, nullptr);
    if (out.Save("output.xml") != S_OK)
        std::abort();
    CXmlDocument again;
    BldgDesc back;
    if (!Readable(again, "output.xml", &back) || back.Stories != d.Stories || back.XdoorRepeat != d.XdoorRepeat)
        std::abort();
    return 0;
}
