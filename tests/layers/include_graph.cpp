// include_graph.cpp: the include reading and the three checks over it.
#include "include_graph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

struct Layer {
    const char* folder;
    int rank;
};

// Bottom first. A higher rank may include a lower or an equal one.
constexpr Layer Layers[] = {
    {"korvex", 0}, {"core", 1}, {"battlefield", 2}, {"panel", 3}, {"shell", 4},
};

// The engine's public header, which every layer reads by its bare name.
constexpr const char* EngineHeader = "korvex.h";

int RankOf(const std::string& path) {
    const std::string top = path.substr(0, path.find('/'));
    for (const Layer& layer : Layers)
        if (top == layer.folder) return layer.rank;
    return -1;
}

std::string ModuleOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".c" || ext == ".cpp";
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include)) names.push_back(m[1]);
    return names;
}

// Where an include of the engine's own files leads: beside the file, else in
// the engine's public folder. Empty when neither holds it.
std::string ResolveEngineInclude(const fs::path& root, const std::string& from,
                                 const std::string& name) {
    const fs::path beside = fs::path(from).parent_path() / name;
    if (fs::exists(root / beside)) return beside.lexically_normal().generic_string();
    const fs::path pub = fs::path("korvex/include") / name;
    if (fs::exists(root / pub)) return pub.generic_string();
    return "";
}

}  // namespace

std::vector<std::string> LayerFaults(const std::string& rootText) {
    const fs::path root(rootText);
    std::vector<std::string> faults;
    std::map<std::string, std::set<std::string>> edges;  // module -> modules it includes

    for (const Layer& layer : Layers) {
        const fs::path folder = root / layer.folder;
        if (!fs::is_directory(folder)) {
            faults.push_back(std::string("no folder ") + layer.folder + " below " + rootText);
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const bool inEngine = layer.rank == 0;
            for (const std::string& name : QuotedIncludes(entry.path())) {
                std::string target;
                if (name == EngineHeader) {
                    target = "korvex/include/korvex.h";
                } else if (RankOf(name) >= 0) {
                    target = name;
                } else if (inEngine && !(target = ResolveEngineInclude(root, file, name)).empty()) {
                    // one of the engine's own files
                } else {
                    faults.push_back(file + " includes \"" + name +
                                     "\", which names no layer's folder");
                    continue;
                }
                const int targetRank = RankOf(target);
                if (targetRank > layer.rank) {
                    faults.push_back(file + " includes " + target + ": " + layer.folder +
                                     " sits below " + target.substr(0, target.find('/')));
                }
                if (ModuleOf(target) != ModuleOf(file))
                    edges[ModuleOf(file)].insert(ModuleOf(target));
            }
        }
    }

    // A depth-first walk; a module met again while still on the path closes a circle.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        state[module] = 1;
        path.push_back(module);
        for (const std::string& next : edges[module]) {
            if (state[next] == 1) {
                std::string circle;
                auto from = std::find(path.begin(), path.end(), next);
                for (auto it = from; it != path.end(); ++it) circle += *it + " -> ";
                faults.push_back("a circle of includes: " + circle + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[module] = 2;
    };
    std::vector<std::string> modules;
    for (const auto& [module, targets] : edges) modules.push_back(module);
    for (const std::string& module : modules)
        if (state[module] == 0) visit(module);
    return faults;
}
