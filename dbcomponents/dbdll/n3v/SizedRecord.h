// SizedRecord.h - reading a size-prefixed legacy record that a caller hands over: the caller's
// record may be older (shorter) or newer (longer) than the reader's own.
#pragma once

// Copies the caller's `source` record into the reader's record `*destination`: as many bytes as
// the smaller of the two leading 16-bit size words gives, size word included, so fields beyond
// the caller's size keep the values of the reader's constructor. A null `*destination` (or
// `destination`) changes nothing; a null source clears `*destination`, and the reader then works
// without the record.
void CopySizedRecord(const void* source, void** destination);

template <typename Record>
void CopySizedRecord(const Record* source, Record** destination) {
    if (destination == nullptr) return;
    void* own = *destination;
    CopySizedRecord(static_cast<const void*>(source), &own);
    *destination = static_cast<Record*>(own);
}
