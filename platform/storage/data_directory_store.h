#pragma once
// One process-wide store file in the data directory behind a static facade: opened on first use,
// and opened again when the data directory has changed since (each test world has its own).

#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/paths.h"

namespace engine {

template <class Store>
class DataDirectoryStore {
public:
    explicit DataDirectoryStore(std::string fileName) : fileName_(std::move(fileName)) {}

    Store& Get() {
        const std::string& dir = Paths::DataDirectory();
        if (!store_ || dir != dir_) {
            store_.reset();  // the old file is closed before the new one opens
            dir_ = dir;
            store_ = std::make_unique<Store>(dir_ + "/" + fileName_);
        }
        return *store_;
    }
    void Reopen() {
        Close();
        Get();
    }
    void Close() {
        store_.reset();
        dir_.clear();
    }

private:
    std::string fileName_;
    std::string dir_;
    std::unique_ptr<Store> store_;
};

}  // namespace engine
