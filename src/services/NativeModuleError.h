#pragma once

#include <stdexcept>

namespace beatfall {

// A native module call that could not do its work: no data folder, or a private folder that cannot be made.
class NativeModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Level text that cannot be deciphered: altered, cut short, not base64, or enciphered with another key.
class CipherError : public NativeModuleError {
public:
    using NativeModuleError::NativeModuleError;
};

// The level cipher key setting is missing or malformed; no level can be read or written until it is fixed.
class CipherKeyError : public CipherError {
public:
    using CipherError::CipherError;
};

}  // namespace beatfall
