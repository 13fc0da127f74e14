// SSL 2.0: its records, which also carry an SSL 3.0 client's first hello, and its handshake.
#pragma once

#include "ssl/record.h"
#include "ssl/ssl.h"

// The event that makes a client send a hello in the SSL 2.0 form.
constexpr uint32_t kStartV2ClientEvent = 99;

// Goes on with whatever `recordBuffer` holds of the record.
int SslV2_ReadRecord(SslRecord* out, SslContext* context);
int SslV2_WriteRecord(ByteView content, SslContext* context);

int SslV2_ProcessMessage(const SslRecord& record, SslContext* context);
int SslV2_AdvanceHandshake(uint32_t event, SslContext* context);
