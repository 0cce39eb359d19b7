#pragma once
// A generated KLADR classifier of full size, the same every run: about
// 212 000 objects (regions, districts, cities, settlements), 987 000 streets
// and 2.1 million house rows, with one large city (region 77, a city-region
// with 5 000 streets of its own whose houses are listed in detail).
//
// The generator hands out records in the source files' form (a KLADR code and
// the fields NAME, SOCR, INDEX, GNINMB), so the same stream can fill the
// address database's tables directly (fillAddressDatabase) or be written as
// the classifier's files.

#include "fbdb/fbdb.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lx::bench {

struct TKladrRecord
{
    // Regions file: 13 characters (2+3+3+3 + actuality "00"); streets file:
    // 17 (… + street 4 + "00"); houses file: 19 (… + street 4 + house 4).
    std::string code;
    std::string name; // UTF-8
    std::string socr;
    std::string index;
    std::string gninmb;
};

enum class KladrFile { Regions, Streets, Houses };

struct TKladrSize
{
    int regions = 85;
    int districtsPerRegion = 21;
    int citiesPerRegion = 13; // directly under the region
    int settlementsPerDistrict = 117;
    int streetsPerCity = 322;
    int streetsPerSettlement = 3;
    int largeCityStreets = 5000; // region 77's own streets
    int housesPerStreet = 2;
    int housesPerLargeCityStreet = 27;

    // Totals of the three files.
    std::int64_t objects() const;
    std::int64_t streets() const;
    std::int64_t houses() const;
};

// The region code of the large city.
inline constexpr const char *kLargeCityRegion = "77";

// Calls sink for every record of the file, in file order.
void generateKladr(const TKladrSize &size, KladrFile file,
                   const std::function<void(const TKladrRecord &)> &sink);

// Inserts the generated classifier into the (empty) tables ADDR1 … ADDR6 of
// an attached address database, splitting the codes by level as the import
// does, and commits. progress (optional) gets the rows written so far.
void fillAddressDatabase(fb::Database &db, const TKladrSize &size,
                         const std::function<void(std::int64_t)> &progress = {});

} // namespace lx::bench
