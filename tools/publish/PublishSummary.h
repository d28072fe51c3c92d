#pragma once

#include <string>

#include "publish/CataloguePublisher.h"

namespace beatfall {

// The table beatfall-publish prints: one row per published song, in list order, then the totals.
class PublishSummary {
public:
    static std::string table(const CataloguePublisher::Report& report);
};

}  // namespace beatfall
