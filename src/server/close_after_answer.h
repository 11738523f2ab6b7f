#pragma once

#include <httplib.h>

namespace zalvoria {

// Closes the connection `request` came on once `response` has been written. For answers given
// before the request's body was read to its end (a body over the size limit, one that cannot
// be read): the rest of that body must not be taken for the next call on a keep-alive
// connection. The library keeps connections open whatever the answer says, so the socket is
// found by its two addresses and shut down when the library lets go of the response.
//
// Call after the response's body and Content-Type are set. Does nothing (the connection then
// stays open) when the socket cannot be found.
void CloseAfterAnswer(const httplib::Request& request, httplib::Response& response);

}  // namespace zalvoria
