/*
 * Defines the INIT and KILL of eight libraries by one macro; each call adds an event to a shared
 * list, which thus keeps the order of the calls.
 */
#include "suite/libraries.h"

#include "platform/muran0.h"
#include "platform/muran1.h"
#include "platform/muran2.h"
#include "platform/muranc.h"
#include "platform/pelos1.h"
#include "platform/pelos3.h"
#include "platform/treno.h"

namespace zolta {

namespace {

// Grows with each call, which may move the events, so a reference to one of them should not be
// kept.
std::vector<suite::LibraryEvent> events;

} // namespace

const std::vector<suite::LibraryEvent>& suite::library_events() { return events; }

// LIBRARY(treno) records "TRENO:INIT" and "TRENO:KILL". The two pointers are stored as given, so
// what they point to must live as long as they are used; KILL leaves them null.
#define LIBRARY(name)                                                                                                  \
    void name::INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings)                                              \
    {                                                                                                                  \
        events.push_back({upper(#name ":INIT"), errors, settings});                                                    \
    }                                                                                                                  \
    void name::KILL() { events.push_back({upper(#name ":KILL")}); }

LIBRARY(dicta)
LIBRARY(treno)
LIBRARY(muran0)
LIBRARY(muran1)
LIBRARY(muran2)
LIBRARY(muranc)
LIBRARY(pelos1)
LIBRARY(pelos3)

} // namespace zolta
