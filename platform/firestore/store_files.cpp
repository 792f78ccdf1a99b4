/*
 * Reads leveldb's logs, tables and MANIFEST without opening the database, and writes logs in the
 * same format. readLog() recovers whole records from raw bytes and sorts them by whether their
 * checksums hold; readBatch() splits such a record into entries, and readManifest() runs the same
 * log reader over the file that CURRENT names. readTable() leaves the table format to leveldb and
 * takes only the internal keys apart. Entries hold views rather than copies, so a visitor must
 * copy whatever it keeps.
 */
#include "platform/firestore/store_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <array>
#include <leveldb/env.h>
#include <leveldb/iterator.h>
#include <leveldb/options.h>
#include <leveldb/table.h>
#include <memory>

namespace firestore::storefiles {

namespace {

// The log format: 32 KiB blocks of records, each with a 7-byte header (masked CRC-32C of its
// type and payload, payload length, type); a record too long for its block is cut in fragments.
constexpr size_t kBlockSize = 32768;
constexpr size_t kHeaderSize = 7;
enum RecordType : uint8_t { kFull = 1, kFirst = 2, kMiddle = 3, kLast = 4 };
constexpr uint32_t kMaskDelta = 0xa282ead8u;

// Takes the checksum so far, 0 at the start, and returns it extended by n bytes. The inversion on
// entry undoes the one on exit, so a checksum can be built piece by piece, as recordChecksum()
// does for type and payload.
uint32_t crc32c(uint32_t crc, const char* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82f63b78u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ uint8_t(data[i])) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// The checksum a record's header carries: over its type and payload, masked as leveldb does.
uint32_t recordChecksum(uint8_t type, std::string_view payload) {
    const char t = char(type);
    const uint32_t crc = crc32c(crc32c(0, &t, 1), payload.data(), payload.size());
    // A rotation right by 15 bits, then an addition that wraps modulo 2^32.
    return ((crc >> 15) | (crc << 17)) + kMaskDelta;
}

uint32_t fixed32(const char* p) {
    uint32_t v = 0;
    // Lowest byte first: the bytes 01 02 00 00 give 0x0201, or 513. The cast to uint8_t keeps a
    // byte above 0x7f from being sign-extended.
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(p[i]);
    return v;
}

uint64_t fixed64(const char* p) { return uint64_t(fixed32(p)) | (uint64_t(fixed32(p + 4)) << 32); }

void putFixed32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

// Reads seven bits per byte, lowest group first, with the high bit set on every byte but the last:
// AC 02 gives 44 + (2 << 7) = 300. Fails when the input ends inside a number or ten bytes bring no
// end; the bytes read are consumed even then.
bool varint64(std::string_view& in, uint64_t& v) {
    v = 0;
    for (int shift = 0; shift <= 63 && !in.empty(); shift += 7) {
        const uint8_t byte = uint8_t(in.front());
        in.remove_prefix(1);
        v |= uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

bool lengthPrefixed(std::string_view& in, std::string_view& out) {
    uint64_t n = 0;
    // The length is compared with what remains after its own bytes were taken off, so the view
    // cannot reach past the input.
    if (!varint64(in, n) || n > in.size()) return false;
    out = in.substr(0, n);
    in.remove_prefix(n);
    return true;
}

struct Header {
    uint32_t checksum = 0;
    size_t length = 0;
    uint8_t type = 0;
};

// The record header at pos, when it could start a record that fits in bytes.
std::optional<Header> headerAt(std::string_view bytes, size_t pos) {
    if (pos + kHeaderSize > bytes.size()) return std::nullopt;
    const char* p = bytes.data() + pos;
    Header h{fixed32(p), size_t(uint8_t(p[4])) | (size_t(uint8_t(p[5])) << 8), uint8_t(p[6])};
    // Type 0 is refused, so zero padding never passes for a header. The length is still unproven
    // here: only the checksum, or what follows the record, supports it.
    if (h.type < kFull || h.type > kLast || pos + kHeaderSize + h.length > bytes.size()) return std::nullopt;
    return h;
}

bool checksAt(std::string_view bytes, size_t pos) {
    const auto h = headerAt(bytes, pos);
    return h && recordChecksum(h->type, bytes.substr(pos + kHeaderSize, h->length)) == h->checksum;
}

// Whether a record ending at end is followed by the end of the log or by a record that checks,
// past the zero padding leveldb leaves at the end of a block.
bool confirmedEnd(std::string_view bytes, size_t end) {
    // Fewer than seven bytes cannot hold a header, so such a rest of a block is skipped if it is
    // all zeros: an end at 32764 moves on to 32768. An end exactly on a boundary gives a whole
    // block here and is left alone.
    const size_t toBlockEnd = kBlockSize - end % kBlockSize;
    if (toBlockEnd < kHeaderSize && end + toBlockEnd <= bytes.size() &&
        bytes.substr(end, toBlockEnd).find_first_not_of('\0') == std::string_view::npos) {
        end += toBlockEnd;
    }
    return end == bytes.size() || checksAt(bytes, end);
}

const QRegularExpression& numberedFile() {
    static const QRegularExpression re(QStringLiteral("^(\\d+)\\.(log|ldb|sst)$"));
    return re;
}

QByteArray contentsOf(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

}  // namespace

// Tries each position for a record, and moves on by one byte where none is found, so that reading
// resumes after damage. A record whose checksum fails is still accepted as damaged when its length
// leads to the end of the log or to a record that checks. Bytes passed over after the last record,
// and fragments still waiting for their end, are not counted as unreadable.
LogRecords readLog(std::string_view bytes) {
    LogRecords out;
    std::string pending;  // the fragments of a record read so far
    bool fragmented = false;
    bool pendingDamaged = false;
    uint64_t passedOver = 0;  // bytes other than padding since the last record
    const auto dropPending = [&] {
        // A new record began before the last fragment came, so the pieces gathered so far can
        // never be completed.
        if (fragmented) out.unreadableBytes += pending.size();
        pending.clear();
        fragmented = false;
    };
    const auto deliver = [&](std::string record, bool damaged) {
        (damaged ? out.damaged : out.checked).push_back(std::move(record));
    };
    size_t pos = 0;
    while (pos + kHeaderSize <= bytes.size()) {
        const auto h = headerAt(bytes, pos);
        const bool checked = h && checksAt(bytes, pos);
        const bool damaged = h && !checked && confirmedEnd(bytes, pos + kHeaderSize + h->length);
        if (!checked && !damaged) {
            // Zeros are not counted, since they may be block padding.
            passedOver += bytes[pos] != '\0';
            ++pos;
            continue;
        }
        // What was passed over lay between two records: lost, not the unfinished end of a crash.
        out.unreadableBytes += passedOver;
        passedOver = 0;
        const std::string_view payload = bytes.substr(pos + kHeaderSize, h->length);
        pos += kHeaderSize + h->length;
        if (h->type == kFull || h->type == kFirst) {
            dropPending();
            if (h->type == kFull) {
                deliver(std::string(payload), damaged);
                continue;
            }
            pending.assign(payload);
            fragmented = true;
            pendingDamaged = damaged;
            continue;
        }
        // A middle or last fragment whose beginning was lost cannot be delivered.
        if (!fragmented) {
            out.unreadableBytes += payload.size();
            continue;
        }
        pending.append(payload);
        // One damaged fragment makes the whole record damaged, even if the others check.
        pendingDamaged = pendingDamaged || damaged;
        if (h->type == kLast) {
            deliver(std::move(pending), pendingDamaged);
            // Gives the moved-from string a known, empty state before the next record uses it.
            pending.clear();
            fragmented = false;
        }
    }
    return out;
}

std::string encodeLog(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& record : records) {
        std::string_view left(record);
        bool begin = true;
        // Runs at least once, so an empty record still gets a header, of type kFull and length 0.
        do {
            const size_t room = kBlockSize - out.size() % kBlockSize;
            if (room < kHeaderSize) out.append(room, '\0');
            // A record of 40000 bytes in an empty log becomes a kFirst of 32761 bytes, which fills
            // the block after its header, and a kLast of 7239. With exactly seven bytes of room
            // the length is 0: a kFirst or kMiddle without payload closes the block.
            const size_t length = std::min(left.size(), kBlockSize - out.size() % kBlockSize - kHeaderSize);
            const bool end = length == left.size();
            const uint8_t type = begin && end ? kFull : begin ? kFirst : end ? kLast : kMiddle;
            const std::string_view fragment = left.substr(0, length);
            putFixed32(out, recordChecksum(type, fragment));
            out += char(length & 0xff);
            out += char(length >> 8);
            out += char(type);
            out.append(fragment);
            left.remove_prefix(length);
            begin = false;
        } while (!left.empty());
    }
    return out;
}

// Collects every entry before visiting the first, so a malformed batch or a wrong count returns
// false without the visitor having seen part of it. The views passed on point into batch.
bool readBatch(std::string_view batch, const std::function<void(const Entry&)>& visit) {
    constexpr size_t kBatchHeader = 12;  // sequence number, count
    if (batch.size() < kBatchHeader) return false;
    const uint64_t sequence = fixed64(batch.data());
    const uint32_t count = fixed32(batch.data() + 8);
    std::string_view in = batch.substr(kBatchHeader);
    std::vector<Entry> entries;
    while (!in.empty()) {
        const uint8_t tag = uint8_t(in.front());
        in.remove_prefix(1);
        Entry e;
        // The header gives the first entry's number and the others count up from it: a batch at
        // 100 with three entries gives 100, 101 and 102.
        e.sequence = sequence + entries.size();
        e.deleted = tag == 0;
        // Tag 0 is a deletion and carries a key only; tag 1 carries a key and a value.
        if (tag > 1 || !lengthPrefixed(in, e.key) || (!e.deleted && !lengthPrefixed(in, e.value))) return false;
        entries.push_back(e);
    }
    if (entries.size() != count) return false;
    for (const Entry& e : entries) visit(e);
    return true;
}

// Returns an empty string on success, otherwise leveldb's error text. An error met during the walk
// is reported after the entries before it have been visited.
QString readTable(const QString& path, const std::function<void(const Entry&)>& visit) {
    leveldb::Env* env = leveldb::Env::Default();
    const std::string name = path.toStdString();
    uint64_t size = 0;
    leveldb::RandomAccessFile* raw = nullptr;
    leveldb::Status status = env->GetFileSize(name, &size);
    if (status.ok()) status = env->NewRandomAccessFile(name, &raw);
    // File, table and iterator are declared in this order because they are destroyed in reverse,
    // and each reads through the one before it.
    const std::unique_ptr<leveldb::RandomAccessFile> file(raw);
    leveldb::Table* opened = nullptr;
    if (status.ok()) status = leveldb::Table::Open(leveldb::Options(), file.get(), size, &opened);
    if (!status.ok()) return QString::fromStdString(status.ToString());
    const std::unique_ptr<leveldb::Table> table(opened);
    leveldb::ReadOptions read;
    read.fill_cache = false;
    // Only walked from first to last, so the order of leveldb's internal keys is never needed.
    const std::unique_ptr<leveldb::Iterator> it(table->NewIterator(read));
    constexpr size_t kTrailer = 8;  // sequence number and kind after the key
    for (it->SeekToFirst(); it->Valid(); it->Next()) {
        const leveldb::Slice key = it->key();
        if (key.size() < kTrailer) continue;
        // The sequence number sits above the low byte, which is the kind: a trailer of 0x501 is
        // sequence 5, kind 1, a value.
        const uint64_t trailer = fixed64(key.data() + key.size() - kTrailer);
        const uint8_t kind = trailer & 0xff;
        if (kind > 1) continue;
        // The views last only until the iterator moves on.
        visit(Entry{std::string_view(key.data(), key.size() - kTrailer), trailer >> 8, kind == 0,
                    std::string_view(it->value().data(), it->value().size())});
    }
    return it->status().ok() ? QString() : QString::fromStdString(it->status().ToString());
}

std::optional<Manifest> readManifest(const QString& folder) {
    const QDir dir(folder);
    bool ok = false;
    QByteArray current = contentsOf(dir.filePath(QStringLiteral("CURRENT")), &ok);
    // The final newline shows that the name was written to its end; without it the name could be
    // cut short.
    if (!ok || !current.endsWith('\n') || !current.startsWith("MANIFEST-")) return std::nullopt;
    current.chop(1);
    const QByteArray bytes = contentsOf(dir.filePath(QString::fromLatin1(current)), &ok);
    if (!ok) return std::nullopt;
    const LogRecords records = readLog(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!records.intact()) return std::nullopt;
    // The edits of leveldb's VersionEdit, by tag.
    enum Tag { kComparator = 1, kLogNumber = 2, kNextFile = 3, kLastSequence = 4, kCompactPointer = 5,
               kDeletedFile = 6, kNewFile = 7, kPrevLogNumber = 9 };
    Manifest manifest;
    // Edits apply in order, so the last log number read is the one kept. The other fields are
    // decoded only to step over them, as nothing else tells where the next tag begins.
    for (const std::string& record : records.checked) {
        std::string_view in(record);
        while (!in.empty()) {
            uint64_t tag = 0, number = 0;
            std::string_view text;
            if (!varint64(in, tag)) return std::nullopt;
            bool read = false;
            switch (tag) {
                case kComparator: read = lengthPrefixed(in, text); break;
                case kLogNumber: read = varint64(in, manifest.logNumber); break;
                case kNextFile:
                case kLastSequence:
                case kPrevLogNumber: read = varint64(in, number); break;
                case kCompactPointer: read = varint64(in, number) && lengthPrefixed(in, text); break;
                case kDeletedFile: read = varint64(in, number) && varint64(in, number); break;
                case kNewFile:  // level, number, size, smallest and largest keys
                    read = varint64(in, number) && varint64(in, number) && varint64(in, number) && lengthPrefixed(in, text) &&
                           lengthPrefixed(in, text);
                    break;
                // An unknown tag has no known length, so the rest of the record cannot be read and
                // the whole manifest is refused.
                default: break;
            }
            if (!read) return std::nullopt;
        }
    }
    return manifest;
}

// For 000012.ldb this gives Table and sets number to 12. number may be null, and is left untouched
// for other names.
FileKind kindOf(const QString& fileName, uint64_t* number) {
    const QRegularExpressionMatch m = numberedFile().match(fileName);
    if (!m.hasMatch()) return FileKind::Other;
    if (number) *number = m.captured(1).toULongLong();
    return m.captured(2) == QLatin1String("log") ? FileKind::Log : FileKind::Table;
}

// Pads to at least six digits: 7 gives 000007.log, while 1234567 keeps all seven of its digits.
QString logFileName(uint64_t number) { return QStringLiteral("%1.log").arg(number, 6, 10, QLatin1Char('0')); }

}  // namespace firestore::storefiles
