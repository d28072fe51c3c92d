#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// The content server's addresses, from its base (the `contentBaseUrl` setting), and the check every address the
// server hands out passes before it is followed. The server is not trusted: only http and https addresses are
// followed, file:// ones only under a file:// base and inside its folder; an address without a scheme is a path
// under the base.
class ContentAddresses {
public:
    static constexpr const char* kSetting = "contentBaseUrl";
    static constexpr const char* kCategoryListPath = "/api/e/categories_Caffe.css";
    static constexpr const char* kConfigurationPath = "/api/e/config.css";
    // The installed sample catalogue's folder, beside the program.
    static constexpr const char* kInstalledCatalogueFolder = "catalogue";

    // A trailing "/" of the base is dropped.
    explicit ContentAddresses(std::string_view base);

    // Why the base cannot be used (empty, or not http, https or file), or an empty string.
    const std::string& baseProblem() const { return baseProblem_; }
    const std::string& base() const { return base_; }
    bool isFileBase() const { return fileBase_; }

    std::string categoryList(std::string_view nonce) const;
    std::string configuration(std::string_view nonce) const;
    std::string songCover(std::int32_t id) const;
    // A server address made absolute and checked; nullopt with `why` set when it is not to be followed.
    std::optional<std::string> follow(std::string_view address, std::string& why) const;

    // "?id=" + nonce, or "&id=" + nonce when the address holds a query already.
    static std::string withNonce(std::string_view address, std::string_view nonce);
    // 128 fresh random bits as 32 lower-case hexadecimal digits.
    static std::string newNonce();
    // The path a file:// address names, its %-escapes read and its query dropped; nullopt for any other address
    // or a malformed escape.
    static std::optional<std::string> filePathOf(std::string_view address);
    // The installed catalogue beside the program, as a file:// address.
    static std::string installedCatalogue(const std::filesystem::path& programFolder);

private:
    std::optional<std::string> checkFileAddress(std::string address, std::string& why) const;

    std::string base_;
    std::string baseProblem_;
    bool fileBase_ = false;
};

}  // namespace beatfall
