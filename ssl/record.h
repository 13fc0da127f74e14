// The record layer: reads and unprotects one record at a time, and protects and queues what is
// sent.
#pragma once

#include "base/bytes.h"
#include "ssl/buffer.h"
#include "ssl/cipher_spec.h"
#include "ssl/ssl.h"

enum ContentType : uint8_t {
    ContentType_Ssl2 = 0,  // whatever came in an SSL 2.0 record
    ContentType_ChangeCipherSpec = 20,
    ContentType_Alert = 21,
    ContentType_Handshake = 22,
    ContentType_ApplicationData = 23,
};

constexpr uint32_t kRecordHeaderSize = 5;

// The most content that an SSL 3.0 record may carry (RFC 6101, 5.2.1).
constexpr size_t kMaxRecordContent = 16384;

// A record's content, unprotected.
struct SslRecord {
    uint8_t contentType = 0;
    uint32_t version = 0;
    ScopedBuffer body;
};

// A whole record as it goes on the wire.
struct WriteQueueEntry {
    WriteQueueEntry* next = nullptr;
    ScopedBuffer bytes;
    uint32_t sent = 0;
};

// Reads one record of either form. After SslError_WouldBlock the next call resumes it.
int Ssl_ReadRecord(SslRecord* out, SslContext* context);

// Protects and queues one record, in the SSL 2.0 form for version 2. One that is too long for its
// length field gives SslError_BadArgument. A failure queues nothing and sends no alert.
int Ssl_WriteRecord(uint8_t contentType, uint32_t version, ByteView content, SslContext* context);

// Cuts `content` into records of at most `pieceSize` bytes; empty content makes one empty record.
// All or none: a failure leaves none of them queued. The write state has then moved on, so the
// caller must fail the context.
int Ssl_WriteRecords(uint8_t contentType, uint32_t version, ByteView content, size_t pieceSize,
                     SslContext* context);

inline int Ssl_WriteRecord(const SslRecord& record, SslContext* context) {
    return Ssl_WriteRecord(record.contentType, record.version, record.body.Bytes(), context);
}

// Hands a record to the processor of its content type. Application data has none. Any error
// fails the context, also one for which no alert goes out.
int Ssl_DispatchRecord(const SslRecord& record, SslContext* context);

// Decrypts `body` in place, checks it and narrows it to the content. A failure fails the context.
int Ssl_DecryptRecord(uint8_t contentType, ByteSpan* body, SslContext* context);

// The MAC of RFC 6101, 5.2.3.1.
int Ssl_ComputeRecordMac(uint8_t contentType, ByteView content, ByteSpan out,
                         SequenceNumber sequence, ByteView secret, const MacSpec* mac);
int Ssl_CheckRecordMac(uint8_t contentType, ByteView content, ByteView receivedMac,
                       SslContext* context);

// Writes eight bytes and gives the position after them.
uint8_t* Ssl_PutSequenceNumber(uint8_t* to, SequenceNumber sequence);

// The steps below are common to both forms of record.

// Makes `recordBuffer` at least `size` bytes long. A failure fails the context.
int Ssl_ReserveRecordBuffer(uint32_t size, SslContext* context);

// Reads until the first `size` bytes of the record are in `recordBuffer`, which has room for them.
// The result is the read callback's; what came before a would-block is kept and counted.
int Ssl_ReceiveRecordBytes(uint32_t size, SslContext* context);

// Counts the record, copies its content to `out` and leaves `recordBuffer` free for the next one. A
// failure fails the context.
int Ssl_DeliverRecord(ByteView content, SslRecord* out, SslContext* context);

// Encrypts what follows the header, moves `bytes` to the end of the write queue and counts the
// record.
int Ssl_QueueRecord(ScopedBuffer* bytes, uint32_t headerSize, SslContext* context);
