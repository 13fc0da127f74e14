import java.io.BufferedReader;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.InetAddress;
import java.net.Socket;
import java.nio.file.Path;
import java.util.HexFormat;
import javax.net.ssl.SSLSocket;
import javax.net.ssl.SSLSocketFactory;

// java JdkGatewayClient KEY_FILE
//
// The peer of gateway_bench: the JDK's own client, talking to the gateway on GATEWAY_PORT. On
// JDK_CLIENT_PORT it answers each line with one whole exchange and a line that holds the answer's
// length. A line that holds a frame in hex sends that frame from then on; an empty one sends the
// last frame again.
final class JdkGatewayClient {
    private static final int MODE_SSL = 0;
    private static final int PREAMBLE_SIZE = 8;

    public static void main(String[] arguments) throws Exception {
        LegacySsl.enable();
        var keyFile = Path.of(arguments[0]);
        var factory = LegacySsl.context(keyFile, keyFile).getSocketFactory();
        int gatewayPort = Integer.parseInt(System.getenv("GATEWAY_PORT"));

        var listener = LegacySsl.listen();
        System.out.println("JDK_CLIENT_PORT=" + listener.getLocalPort());
        try (var control = listener.accept()) {
            var in = new BufferedReader(new InputStreamReader(control.getInputStream()));
            byte[] frame = new byte[0];
            for (String line; (line = in.readLine()) != null; ) {
                if (!line.isEmpty()) frame = HexFormat.of().parseHex(line);
                int length = exchange(factory, gatewayPort, frame);
                control.getOutputStream().write((length + "\n").getBytes());
            }
        }
    }

    private static int exchange(SSLSocketFactory factory, int port, byte[] frame)
        throws IOException {
        var socket = new Socket(InetAddress.getLoopbackAddress(), port);
        socket.setTcpNoDelay(true);
        socket.getOutputStream().write(MODE_SSL);
        try (var ssl = (SSLSocket) factory.createSocket(socket, "localhost", port, true)) {
            ssl.setEnabledProtocols(new String[] {"SSLv2Hello", "SSLv3"});
            ssl.setEnabledCipherSuites(new String[] {"SSL_RSA_WITH_RC4_128_SHA"});
            ssl.getOutputStream().write(frame);

            var in = new DataInputStream(ssl.getInputStream());
            in.skipNBytes(PREAMBLE_SIZE);
            int length = in.readNBytes(in.readInt()).length;
            ssl.getSession().invalidate();  // so that the next handshake is a full one too
            return length;
        }
    }
}
