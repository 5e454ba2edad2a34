// ProcedureNames.h - the "Proc(" form in which the host and the legacy driver write the name of a
// stored procedure (database.owner.Proc(name)): finding it in a narrow name, and wrapping a name
// in it.
#pragma once

#include <cstdint>
#include <string>

// The first "Proc(" in `name` that starts on a character boundary of `codePage` (a trail byte of
// a double-byte character never starts it); null when there is none, also for a null name.
const char* HasProcPrefix(const char* name, uint32_t codePage);

// A name with one or two points, wrapped: the text up to and including its last point, "Proc(",
// the rest and ")". A name without a point or with more than two stays as it is.
std::u16string WrapProcName(const std::u16string& name);
