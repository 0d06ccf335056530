// The daemon host's bytes to a client, in reads cut anywhere: framed into replies and matched
// to the relayed requests that wait for them (wire ids 1 to 3).

#include "kivfuzz.h"
#include "recordingconnector.h"
#include "requestclient.h"

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KivTest::RequestClient client;
    RecordingConnector connector;
    char key[KivDaemonConnectLib::KivDaemonConnector::KeyLength];
    for (const char *request : {R"({"id":7,"method":"get_prop","did":"0x1","params":["power"]})",
                                R"({"id":8,"method":"get.topology"})", R"({"id":9,"method":"set_power"})"})
        connector.sendKivRequest_JsonValue(&client, request, key);
    for (const QByteArray &read : KivFuzz::reads(data, size))
        connector.receiveData(read);
    return 0;
}
