#include <algorithm>
#include <array>

#include "base/byte_writer.h"
#include "base/memory.h"
#include "base/result.h"
#include "ssl/context.h"
#include "ssl/record.h"
#include "ssl/v2/v2.h"

int Ssl_WriteRecord(uint8_t contentType, uint32_t version, ByteView content, SslContext* context) {
    if (version == SslVersion_Ssl2) return SslV2_WriteRecord(content, context);

    const CipherState& state = context->writeState;
    const size_t blockLength = state.cipher->blockLength;
    const size_t unpadded = content.size() + state.mac->digestSize;
    const size_t padding = blockLength > 0 ? blockLength - unpadded % blockLength : 0;
    const size_t length = unpadded + padding;
    if (length > UINT16_MAX) return SslError_BadArgument;

    ScopedBuffer bytes;
    RETURN_IF_ERROR(SslBuffer_Alloc(&bytes, kRecordHeaderSize + length));
    ByteWriter record(bytes.Bytes());
    record.U8(contentType);
    record.U16(version);
    record.U16(length);
    record.Bytes(content);
    const ByteSpan mac = record.Reserve(state.mac->digestSize);
    for (size_t i = 0; i < padding; ++i) record.U8(padding - 1);
    if (!record.Finished()) return SslError_BadArgument;

    if (!mac.empty()) {
        RETURN_IF_ERROR(Ssl_ComputeRecordMac(contentType, content, mac, state.sequence,
                                             state.MacSecret(), state.mac));
    }
    return Ssl_QueueRecord(&bytes, kRecordHeaderSize, context);
}

int Ssl_WriteRecords(uint8_t contentType, uint32_t version, ByteView content, size_t pieceSize,
                     SslContext* context) {
    WriteQueueEntry* const before = context->writeQueue ? context->writeQueueLast : nullptr;
    ByteView rest = content;
    int result = 0;
    do {
        const ByteView piece = rest.first(std::min(rest.size(), pieceSize));
        result = Ssl_WriteRecord(contentType, version, piece, context);
        rest = rest.subspan(piece.size());
    } while (result == 0 && !rest.empty());
    if (result == 0) return 0;

    // Were the first pieces left queued, the peer could take the cut content for the whole.
    WriteQueueEntry** const tail = before ? &before->next : &context->writeQueue;
    while (WriteQueueEntry* entry = *tail) {
        *tail = entry->next;
        Mem_Delete(entry);
    }
    context->writeQueueLast = before;
    return result;
}

int Ssl_QueueRecord(ScopedBuffer* bytes, uint32_t headerSize, SslContext* context) {
    // Encrypting moves the cipher's state on, so nothing may fail after it.
    MemPtr<WriteQueueEntry> entry(Mem_New<WriteQueueEntry>());
    if (!entry) return SslError_NoMemory;
    RETURN_IF_ERROR(
        CipherState_Encrypt(&context->writeState, bytes->Bytes().subspan(headerSize), context));

    bytes->MoveTo(&entry->bytes);
    WriteQueueEntry** end =
        context->writeQueue ? &context->writeQueueLast->next : &context->writeQueue;
    *end = entry.release();
    context->writeQueueLast = *end;
    SequenceNumber_Increment(&context->writeState.sequence);
    return 0;
}

namespace {

// Queued records leave together while they fit in this room; a client's handshake flight does.
constexpr size_t kGatherRoom = 4096;

ByteView Unsent(const WriteQueueEntry& entry) {
    return entry.bytes.Bytes().subspan(entry.sent);
}

// The unsent bytes of as many queued records as fit in `room`, or nothing when fewer than two do.
ByteView GatherWriteQueue(const SslContext* context, ByteSpan room) {
    size_t used = 0;
    size_t count = 0;
    for (const WriteQueueEntry* entry = context->writeQueue; entry; entry = entry->next) {
        const ByteView unsent = Unsent(*entry);
        if (unsent.size() > room.size() - used) break;
        std::copy(unsent.begin(), unsent.end(), room.begin() + used);
        used += unsent.size();
        ++count;
    }
    return count >= 2 ? ByteView(room.first(used)) : ByteView();
}

// Drops the records that the last write took whole, and notes how far it got into the next one.
void MarkSent(size_t done, SslContext* context) {
    while (WriteQueueEntry* entry = context->writeQueue) {
        const size_t unsent = Unsent(*entry).size();
        if (done < unsent) {
            entry->sent += static_cast<uint32_t>(done);
            return;
        }
        done -= unsent;
        context->writeQueue = entry->next;
        Mem_Delete(entry);
    }
}

}  // namespace

// A flight of several records leaves in one write: one system call and, with no delay on the
// socket, one segment for the lot rather than one of each per record.
int Ssl_FlushWriteQueue(SslContext* context) {
    if (!context->writeQueue) return 0;
    Wiped<std::array<uint8_t, kGatherRoom>> room;
    while (const WriteQueueEntry* const first = context->writeQueue) {
        if (!context->writeCallback) return SslError_BadArgument;

        const ByteView gathered = GatherWriteQueue(context, room);
        const ByteView unsent = gathered.empty() ? Unsent(*first) : gathered;
        uint32_t done = 0;
        const int result =
            context->writeCallback(unsent.size(), unsent.data(), &done, context->ioHandle);
        MarkSent(std::min<size_t>(done, unsent.size()), context);
        if (done >= unsent.size()) continue;
        RETURN_IF_ERROR(result);
        // Offering the bytes again after a success that took none might never end.
        if (done == 0) return SslError_Io;
    }
    return 0;
}
