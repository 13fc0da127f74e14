import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.net.SocketTimeoutException;

// Stands between the client and the gateway's SSL stack. It records both streams, and can cut the
// gateway's at one byte or flip a bit of that byte.
final class Relay {
    // A corrupted length can leave each end waiting for the other, and the client has no time-out.
    private static final int SILENCE_AFTER_CORRUPTION_MS = 300;

    final ByteArrayOutputStream fromClient = new ByteArrayOutputStream();
    final ByteArrayOutputStream fromGateway = new ByteArrayOutputStream();
    final Socket gatewayEnd;

    private final Socket client;
    private final Socket inner;
    private final Script script;
    private final Thread upstream = new Thread(this::copyFromClient);
    private final Thread downstream = new Thread(this::copyFromGateway);
    private boolean tampered;

    Relay(Socket client, Script script) throws IOException {
        this.client = client;
        this.script = script;
        try (var listener = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            inner = new Socket(listener.getInetAddress(), listener.getLocalPort());
            gatewayEnd = listener.accept();
        }
        inner.setTcpNoDelay(true);
        upstream.start();
        downstream.start();
    }

    // Waits for both streams to end, and tells whether the gateway's got as far as the chosen byte.
    boolean finish() throws IOException, InterruptedException {
        gatewayEnd.close();
        upstream.join();
        downstream.join();
        inner.close();
        return tampered;
    }

    private void copyFromClient() {
        var bytes = new byte[4096];
        try {
            for (int count; (count = client.getInputStream().read(bytes)) > 0;) {
                fromClient.write(bytes, 0, count);
                inner.getOutputStream().write(bytes, 0, count);
            }
        } catch (SocketTimeoutException stillOpen) {
            return;
        } catch (IOException reset) {
            // That ends a stream too.
        }
        StandInGateway.endOutput(inner);
    }

    private void copyFromGateway() {
        var bytes = new byte[4096];
        try {
            for (int count; (count = inner.getInputStream().read(bytes)) > 0;) {
                int cut = script.cutAt - fromGateway.size();
                int corrupt = script.corruptAt - fromGateway.size();
                fromGateway.write(bytes, 0, count);
                if (corrupt >= 0 && corrupt < count) {
                    tampered = true;
                    bytes[corrupt] ^= (byte) (1 << script.corruptAt % Byte.SIZE);
                    inner.setSoTimeout(SILENCE_AFTER_CORRUPTION_MS);
                }
                if (cut >= 0 && cut < count) {
                    tampered = true;
                    client.getOutputStream().write(bytes, 0, cut);
                    break;
                }
                client.getOutputStream().write(bytes, 0, count);
            }
        } catch (IOException silentOrReset) {
            // Either way the client must see the end of the stream.
        }
        StandInGateway.endOutput(client);
    }
}
