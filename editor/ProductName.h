#pragma once
// The product's internal name, which titles the editor's description-failure message. Null
// until the product sets it at start-up (the message is then titled "Assertion").
// Set once before any editor exists; read on the GUI thread.

extern const char* kProductName;
