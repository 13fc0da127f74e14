// SSL 2.0: its records, which also carry an SSL 3.0 client's first hello, and its handshake. The
// protocol has no alerts, so the peer hears of few failures.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"

// Goes on with whatever `recordBuffer` holds of the record.
int SslV2_ReadRecord(SslRecord* out, SslContext* context);
int SslV2_WriteRecord(ByteView content, SslContext* context);

// Decrypts `body` in place, checks its MAC and narrows it to the data and the padding.
int SslV2_DecryptRecord(ByteSpan* body, SslContext* context);

int SslV2_ComputeRecordMac(ByteView secret, ByteView paddedData, uint32_t sequence,
                           const MacSpec* mac, ByteSpan out);
int SslV2_CheckRecordMac(ByteView paddedData, ByteView receivedMac, SslContext* context);

// The event that makes a client send a hello in the SSL 2.0 form. The others are message types.
constexpr uint32_t kStartV2ClientEvent = 99;

int SslV2_ProcessMessage(const SslRecord& record, SslContext* context);
int SslV2_AdvanceHandshake(uint32_t event, SslContext* context);

// Lets a hello that came in the SSL 2.0 form, already processed, open an SSL 3.0 handshake.
int Ssl_AcceptV2HelloAsV3(const SslRecord& record, SslContext* context);

// Sets SslFlag_Resumed if `cachedEntry` holds the session that the client named.
int SslV2_CheckResumption(SslContext* context);
int SslV2_NewSessionId(SslContext* context);

// Puts the keys of the master key in force in both directions at once.
int SslV2_DeriveKeys(SslContext* context);
