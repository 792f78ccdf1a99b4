#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// leveldb's own files, read (and a log written) without opening the store: an opening checks the
// store's MANIFEST against its folder before leveldb can delete anything, and a repair reads what
// a damaged store still holds. The formats are leveldb's (doc/log_format.md, doc/table_format.md).
namespace firestore::storefiles {

// The records of a leveldb log (the write-ahead log, or the MANIFEST), in order. A record whose
// checksum fails is passed over and reading goes on at the next record that checks, wherever it
// starts: a log that was written on after a torn record has lost leveldb's block alignment. An
// unfinished record at the very end is what a crash leaves behind, and no record.
struct LogRecords {
    std::vector<std::string> checked;
    // Records whose checksum fails but whose length the record after them confirms: read as
    // they are, their contents may be damaged.
    std::vector<std::string> damaged;
    uint64_t unreadableBytes = 0;  // in no record at all, leveldb's zero padding aside
    bool intact() const { return damaged.empty() && unreadableBytes == 0; }
};
LogRecords readLog(std::string_view bytes);

// The bytes of a log holding records, as leveldb writes one.
std::string encodeLog(const std::vector<std::string>& records);

// One change of a write batch or one entry of a table, with leveldb's sequence number.
struct Entry {
    std::string_view key;
    uint64_t sequence = 0;
    bool deleted = false;
    std::string_view value;
};

// The changes of a write batch (a record of the write-ahead log); false, and nothing visited,
// when the batch is malformed.
bool readBatch(std::string_view batch, const std::function<void(const Entry&)>& visit);

// Every entry of the table file at path that can be read, in the table's order, its checksums
// not verified: what a damaged block still holds is read as far as it goes. The reason when part
// of it (or all) could not be read, else empty.
QString readTable(const QString& path, const std::function<void(const Entry&)>& visit);

// What the MANIFEST that CURRENT names says of the store's files.
struct Manifest {
    uint64_t logNumber = 0;  // the log holding the writes that came after its tables; 0: none
};
// nullopt when the MANIFEST cannot be read whole: leveldb's opening then reports it itself.
std::optional<Manifest> readManifest(const QString& folder);

// The files of a store folder by kind, as leveldb names them.
enum class FileKind { Log, Table, Other };
FileKind kindOf(const QString& fileName, uint64_t* number = nullptr);
QString logFileName(uint64_t number);

}  // namespace firestore::storefiles
