#pragma once
// Reads one binary serialisation message (MS-NRBF) from untrusted bytes.
//
// Accepted: the header (format 1.0), libraries, every class record form (full metadata with or
// without member types, system or not, and ClassWithId reusing earlier metadata), strings,
// ArraySinglePrimitive / ArraySingleObject / ArraySingleString, BinaryArray of rank 1 and kind
// Single, member references to earlier or later objects, null, both null-run forms inside
// arrays, MemberPrimitiveTyped, negative object ids, records written inline wherever a value
// goes. Reading stops at the message end record; whatever follows it is ignored.
//
// Refused with the offset of the fault: truncation, unknown or misplaced records, lengths and
// counts beyond the bytes left or the caps, negative lengths, invalid UTF-8, duplicate
// object ids, references to objects the message never defines, reference cycles (the save
// record is a tree; sharing is fine, a cycle never is), other array shapes, Decimal values,
// unknown library ids, duplicate member names, nesting deeper than the cap (caps in nrbf_format.h).
// Every allocation is bounded by the bytes left in the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/state/decode_result.h"
#include "game/state/nrbf_message.h"

namespace game::nrbf {

DecodeResult<Message> readMessage(std::span<const std::uint8_t> bytes);

}  // namespace game::nrbf
