// Loading and saving a scene-sized XML document (20,000 elements with
// attributes), against libxml2 parsing the same bytes alone. The figures
// that matter are the counters load_ratio and save_ratio: the time of a
// load, or of a save, divided by the time of the bare parse (goal: at most
// 2). A save includes writing the file whole and flushing it to the disk.
#include "app/xml/XmlDocument.h"
#include "platform/xml/DomDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kElements = 20000;

struct SceneFile {
    std::string folder;
    std::string path;
    std::string bytes;

    SceneFile()
    {
        char pattern[] = "/tmp/brelmora-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        path = folder + "/scene.mob";
        Write();
        std::ifstream file(path, std::ios::binary);
        std::stringstream read;
        read << file.rdbuf();
        bytes = read.str();
    }
    ~SceneFile() { std::filesystem::remove_all(folder); }

    void Write()
    {
        CXmlDocument doc;
        XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
        for (int i = 0; i < kElements; ++i) {
            XMLNODE element = doc.AddElement(root, "MeshObject", nullptr);
            D3DXMATRIX m;
            D3DXMatrixTranslation(&m, i * 1.25f, i * -0.5f, 3.75f);
            doc.SetAttribute(element, "Name", ("Jeep " + std::to_string(i)).c_str());
            doc.SetMatrixAttribute(element, "Matrix", &m);
            doc.SetIntAttribute(element, "Flags", i % 7);
            doc.SetFloatAttribute(element, "Scale", 1.0f + i * 0.001f);
            doc.ReleaseNode(element);
        }
        doc.ReleaseNode(root);
        doc.Save(path.c_str());
    }
};

SceneFile& Scene()
{
    static SceneFile scene;
    return scene;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <typename F> double Time(F f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_BareLibxml2Parse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::xml::DomDocument::ParseOnly(Scene().bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Scene().bytes.size()));
}

void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        CXmlDocument doc;
        benchmark::DoNotOptimize(doc.Load(Scene().path.c_str()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Scene().bytes.size()));
}

void BM_Save(benchmark::State& state)
{
    CXmlDocument doc;
    doc.Load(Scene().path.c_str());
    std::string copy = Scene().folder + "/copy.mob";
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Save(copy.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Scene().bytes.size()));
}

// The three timed side by side in each iteration, so that the ratios
// compare like with like.
void BM_RelativeToBareParse(benchmark::State& state)
{
    std::string copy = Scene().folder + "/copy.mob";
    double parse = 0, load = 0, save = 0;
    for (auto _ : state) {
        parse += Time([] { platform::xml::DomDocument::ParseOnly(Scene().bytes); });
        CXmlDocument doc;
        load += Time([&] { doc.Load(Scene().path.c_str()); });
        save += Time([&] { doc.Save(copy.c_str()); });
    }
    state.counters["load_ratio"] = load / parse;
    state.counters["save_ratio"] = save / parse;
    state.counters["load_save_ratio"] = (load + save) / parse;
}

} // namespace

BENCHMARK(BM_BareLibxml2Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelativeToBareParse)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Scene(); // made once, outside every timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
