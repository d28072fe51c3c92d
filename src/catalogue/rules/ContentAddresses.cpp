/*
 * Builds the addresses of the catalogue's files from one base address and decides which addresses
 * sent by the server may be followed. The constructor trims and judges the base once, and follow()
 * refuses everything with that reason if the base is unusable. Relative addresses are joined to
 * the base, web addresses pass as they are, and file addresses are accepted only under a file
 * base, after checks on their decoded path and on the disk. Refusals return no value and put the
 * reason in why.
 */
#include "catalogue/rules/ContentAddresses.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace beatfall {
namespace {

constexpr std::string_view kFileScheme = "file://";

std::string lowerScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    // A colon in first place must leave here, because front() below needs a non-empty scheme.
    if (colon == std::string_view::npos || colon == 0) return {};
    const std::string_view scheme = address.substr(0, colon);
    const bool isScheme = std::isalpha(static_cast<unsigned char>(scheme.front())) &&
                          std::all_of(scheme.begin(), scheme.end(), [](char c) {
                              return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                          });
    if (!isScheme) return {};
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool isWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// "scheme://host...": a web address that names no host is no address to follow.
bool namesAHost(std::string_view address, const std::string& scheme) {
    const std::string_view rest = address.substr(scheme.size());
    return rest.starts_with("://") && rest.size() > 3 && rest[3] != '/' && rest[3] != '?' && rest[3] != '#';
}

// Spaces and control characters make no address; a server that sends them is not followed.
bool hasBadCharacter(std::string_view address) {
    // The cast keeps the bytes of non-ASCII letters above 0x20; as signed chars they would be
    // negative and be refused. A backslash is refused too, as some address readers take it for
    // "/".
    return std::any_of(address.begin(), address.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\'; });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Compares whole segments, so "/a/../b" is caught but a name such as "..b" is not. After the last
// segment start becomes size + 1, which ends the loop.
bool climbsOut(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == ".." || segment == ".") return true;
        start = end + 1;
    }
    return false;
}

// Where the links lead: a link inside the catalogue to a file outside it reads that file, however the address
// reads. What does not exist yet is taken as written.
bool staysInsideOnDisk(const std::string& path, const std::string& basePath) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(basePath, error);
    if (error) return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    // Compared by path component: with base /cat, /cat/a gives "a", /cat2 gives "../cat2" and /cat
    // itself gives ".". Only the first lies inside. A path that cannot be resolved was already
    // refused above.
    const std::filesystem::path inside = target.lexically_relative(base);
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

}  // namespace

ContentAddresses::ContentAddresses(std::string_view base) : base_(base) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
    const std::string scheme = lowerScheme(base_);
    fileBase_ = scheme == "file";
    if (base_.empty()) {
        baseProblem_ = "no content server is set (the contentBaseUrl setting is empty)";
    } else if (hasBadCharacter(base_) || (!isWebScheme(scheme) && !fileBase_) ||
               (isWebScheme(scheme) && !namesAHost(base_, scheme))) {
        baseProblem_ = "the content server address \"" + base_ + "\" is not an http, https or file address";
    } else if (fileBase_ && !base_.starts_with(kFileScheme)) {
        baseProblem_ = "the content server address \"" + base_ + "\" is not a file:// address";
    }
}

std::string ContentAddresses::categoryList(std::string_view nonce) const {
    return withNonce(base_ + kCategoryListPath, nonce);
}

std::string ContentAddresses::configuration(std::string_view nonce) const {
    return withNonce(base_ + kConfigurationPath, nonce);
}

std::string ContentAddresses::songCover(std::int32_t id) const {
    return base_ + "/images/" + std::to_string(id) + ".jpg";
}

// Writes why only when it refuses. The scheme alone picks the branch, so a file catalogue may also
// point to web addresses.
std::optional<std::string> ContentAddresses::follow(std::string_view address, std::string& why) const {
    if (!baseProblem_.empty()) {
        why = baseProblem_;
        return std::nullopt;
    }
    if (address.empty()) {
        why = "the server gave no address";
        return std::nullopt;
    }
    if (hasBadCharacter(address)) {
        why = "the server's address \"" + std::string(address) + "\" holds spaces or control characters";
        return std::nullopt;
    }
    const std::string scheme = lowerScheme(address);
    std::string absolute;
    if (scheme.empty()) {
        // A path under the base, whether or not it starts with "/".
        std::string_view path = address;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        // Dropping every leading slash makes "/a/b" and "a/b" the same file, and keeps "//host/a"
        // a path under the base instead of an address on another host.
        absolute = base_ + "/" + std::string(path);
    } else if (isWebScheme(scheme)) {
        if (namesAHost(address, scheme)) return std::string(address);
        why = "the server's address \"" + std::string(address) + "\" names no host";
        return std::nullopt;
    } else if (scheme == "file") {
        // A catalogue from the web may not name files on the device.
        if (!fileBase_) {
            why = "the server's address \"" + std::string(address) + "\" is a local file, not a web address";
            return std::nullopt;
        }
        absolute = std::string(address);
    } else {
        why = "the server's address \"" + std::string(address) + "\" is not an http or https address";
        return std::nullopt;
    }
    if (!fileBase_) return absolute;
    return checkFileAddress(std::move(absolute), why);
}

std::optional<std::string> ContentAddresses::filePathOf(std::string_view address) {
    if (!address.starts_with(kFileScheme)) return std::nullopt;
    std::string_view encoded = address.substr(kFileScheme.size());
    // Cut before decoding, so an escaped "%3F" stays a question mark within the file name.
    encoded = encoded.substr(0, encoded.find_first_of("?#"));
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path += encoded[i];
            continue;
        }
        const int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
        // "%20" gives 2 * 16 + 0 = 32, a space. A cut-off or non-hex escape is refused, and so is
        // "%00", because a zero byte would end the path early in C file calls.
        if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

// A file:// address stays inside the catalogue's folder, as the file it names once its %-escapes are read: no
// "." or ".." segment, under the base's folder, and no link on the way that leads out of it.
std::optional<std::string> ContentAddresses::checkFileAddress(std::string address, std::string& why) const {
    // The checks run on the decoded path, so "%2E%2E" is seen as "..".
    const std::optional<std::string> decoded = filePathOf(address);
    const std::string path = decoded.value_or("");
    const std::string basePath = filePathOf(base_).value_or("");
    // The character after the base must be "/": with base /cat, /cat2/a shares the prefix but is
    // refused. The size test before it keeps the index in range and refuses the folder itself.
    if (!decoded || basePath.empty() || climbsOut(path) || !path.starts_with(basePath) ||
        path.size() <= basePath.size() || path[basePath.size()] != '/') {
        why = "the server's address \"" + address + "\" is a file outside the catalogue " + base_;
        return std::nullopt;
    }
    if (!staysInsideOnDisk(path, basePath)) {
        why = "the server's address \"" + address + "\" leads through a link to a file outside the catalogue " + base_;
        return std::nullopt;
    }
    // Still percent-encoded; filePathOf() gives the path to open.
    return address;
}

// Adds "?id=" and the nonce, or "&id=" when the address already has a query, so a new nonce makes
// a new address for the same file.
std::string ContentAddresses::withNonce(std::string_view address, std::string_view nonce) {
    const char joiner = address.find('?') == std::string_view::npos ? '?' : '&';
    std::string result(address);
    result += joiner;
    result += "id=";
    result += nonce;
    return result;
}

std::string ContentAddresses::newNonce() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string nonce;
    nonce.reserve(32);
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        // Takes the lowest four bits first, so 0x1234ABCD is written "dcba4321"; four words give
        // 32 digits.
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) nonce += kDigits[bits & 0xF];
    }
    return nonce;
}

std::string ContentAddresses::installedCatalogue(const std::filesystem::path& programFolder) {
    // Made absolute and normalized because climbsOut() would refuse every file under a base that
    // still held "." or "..".
    const std::filesystem::path folder =
        (std::filesystem::absolute(programFolder) / kInstalledCatalogueFolder).lexically_normal();
    // Percent-encoded, so that a folder with spaces or non-ASCII letters still makes one address.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string address(kFileScheme);
    // Works byte by byte and leaves "/" as the separator; a space becomes "%20". filePathOf()
    // reverses it.
    for (const char c : folder.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            address += c;
        } else {
            address += '%';
            address += kDigits[byte >> 4];
            address += kDigits[byte & 0xF];
        }
    }
    return address;
}

}  // namespace beatfall
