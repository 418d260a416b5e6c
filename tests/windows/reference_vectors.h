/*
 * The outputs of the scenario table as the Linux build computes them, one
 * record per output value in the order the scenarios report them. The
 * definitions are generated at build time (generate_reference_vectors.c).
 */
#ifndef REFERENCE_VECTORS_H
#define REFERENCE_VECTORS_H

#include <stddef.h>
#include <stdint.h>

typedef struct ReferenceValue {
  uint16_t scenario; /* index into EXPORT_SCENARIOS */
  uint8_t call;      /* ExportCall */
  uint8_t kind;      /* OutputKind */
  uint64_t bits;     /* the IEEE 754 double, bit for bit */
} ReferenceValue;

extern const ReferenceValue REFERENCE_VALUES[];
extern const size_t REFERENCE_VALUE_COUNT;

#endif /* REFERENCE_VECTORS_H */
