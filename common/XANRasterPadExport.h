#pragma once
// The module is built with hidden symbols: the host (and a test) reaches only what carries
// XAN_MODULE_EXPORT. Mark the entry points the host looks up after loading the module, and
// the classes that code outside the module uses directly.

#define XAN_MODULE_EXPORT __attribute__((visibility("default")))
