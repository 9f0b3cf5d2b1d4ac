/*
 * Stamps a newly made save root with the current UTC time as its install time.
 */
#include "core/GenericSaveBase.h"

GenericSaveBase::GenericSaveBase() : InstallTime(engine::DateTime::UtcNow()) {}
