/*
 * Reads JSON descriptions through Node. Node pairs a json value with its place path, and each
 * accessor checks the kind it expects and reports a mismatch through fail with that path. at adds
 * ".key" to the path, and numbers and texts read list items one by one. ReadJsonFile turns read
 * and parse failures into SampleError.
 */
#include "sample/source_node.h"

#include <fstream>

namespace tavrel::sample {

Node Node::at(const char* key) const {
    if (!j_->is_object()) fail("expected an object");
    if (!j_->contains(key)) fail(std::string("field '") + key + "' is missing");
    return Node((*j_)[key], where_ + "." + key);
}

std::size_t Node::size() const {
    if (!j_->is_array()) fail("expected a list");
    return j_->size();
}

double Node::number() const {
    if (!j_->is_number()) fail("expected a number");
    const double d = j_->get<double>();
    if (!std::isfinite(d)) fail("expected a finite number");
    return d;
}

int Node::whole(const char* key, int fallback) const {
    if (!has(key)) return fallback;
    const double d = at(key).number();
    // The value must be whole and within ±1e6 so the int cast cannot overflow. So 3.0 gives 3, and
    // 2.5 fails.
    if (std::floor(d) != d || std::abs(d) > 1e6) at(key).fail("expected a whole number");
    return static_cast<int>(d);
}

std::string Node::text() const {
    if (!j_->is_string()) fail("expected text");
    return j_->get<std::string>();
}

bool Node::flag(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    if (!(*j_)[key].is_boolean()) at(key).fail("expected true or false");
    return (*j_)[key].get<bool>();
}

// Unlike texts, a missing key is an error here, because at fails.
std::vector<double> Node::numbers(const char* key) const {
    std::vector<double> out;
    const Node list = at(key);
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.item(i).number());
    return out;
}

std::vector<std::string> Node::texts(const char* key) const {
    std::vector<std::string> out;
    // An absent key gives an empty list rather than an error.
    if (!has(key)) return out;
    const Node list = at(key);
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.item(i).text());
    return out;
}

json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SampleError(path.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        // Parse errors name only the file's name. Read errors name the full path.
        throw SampleError(path.filename().string() + ": not valid JSON: " + e.what());
    }
}

}  // namespace tavrel::sample
