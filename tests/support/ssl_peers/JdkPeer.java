import java.io.IOException;
import java.io.InputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.net.ssl.SSLContext;
import javax.net.ssl.SSLPeerUnverifiedException;
import javax.net.ssl.SSLSession;
import javax.net.ssl.SSLSocket;

// JdkPeer FOLDER: the JDK's SSL 3.0 stack as the other end of our engine's connections.
//
// A test connects to the announced port and sends one line of name=value words:
//
//   role=client|server  the JDK's side of the handshake
//   suite=NAME,...      the suites that it speaks, the one it likes best first
//   trust=FILE          the certificates that it trusts, a PEM file in FOLDER
//   identity=FILE,...   its key and its chain, if it has any
//   hello=ssl2          as a client, open with an SSL 2.0-form hello
//   auth=want|need      as a server, ask for a client certificate
//   cache=NAME          share sessions with the other connections that give this name
//   renegotiate=yes     start a second handshake after the first
//   reply=N             before its line, send a line of 2N "x", and start that second handshake
//                       after the first N
//
// SSL then runs over that same connection. The peer sends one line, "SUITE SUBJECT USES": the
// suite, the other side's subject or "anonymous", and how many connections the session has served.
// After that it sends back whatever it gets.
final class JdkPeer {
    private static final int WAIT_MILLISECONDS = 60_000;

    // As a client the JDK files its sessions under the other end's port, so that must not change.
    private static final class Listener extends ServerSocket {
        Listener() throws IOException {
            super(0, 0, InetAddress.getLoopbackAddress());
        }

        @Override
        public Socket accept() throws IOException {
            var connection = new Socket() {
                @Override
                public int getPort() {
                    return 1;
                }
            };
            implAccept(connection);
            return connection;
        }
    }

    private final Path folder;
    private final Map<String, SSLContext> caches = new HashMap<>();

    private JdkPeer(Path folder) {
        this.folder = folder;
    }

    public static void main(String[] arguments) throws IOException {
        LegacySsl.enable();
        // Our engine has no renegotiation_info and takes Diffie-Hellman values up to 1024 bits.
        System.setProperty("sun.security.ssl.allowUnsafeRenegotiation", "true");
        System.setProperty("jdk.tls.ephemeralDHKeySize", "1024");
        // While it would like that extension, the JDK's client resumes no SSL 3.0 session.
        System.setProperty("jdk.tls.useExtendedMasterSecret", "false");
        // Room for a chain whose Certificate message must cross records; the record limit stays.
        System.setProperty("jdk.tls.maxHandshakeMessageSize", "65536");

        var peer = new JdkPeer(Path.of(arguments[0]));
        var listener = new Listener();
        System.out.println("JDK_PEER_PORT=" + listener.getLocalPort());
        while (true) {
            var connection = listener.accept();
            new Thread(() -> peer.serve(connection)).start();
        }
    }

    private void serve(Socket connection) {
        try (connection) {
            connection.setSoTimeout(WAIT_MILLISECONDS);
            connection.setTcpNoDelay(true);
            var order = readOrder(connection.getInputStream());
            try (var socket = layer(connection, order)) {
                socket.startHandshake();
                var greeting = describe(socket.getSession());
                var output = socket.getOutputStream();
                var halfLength = Integer.parseInt(order.getOrDefault("reply", "0"));
                var half = "x".repeat(halfLength).getBytes(StandardCharsets.US_ASCII);
                output.write(half);
                if (order.containsKey("renegotiate")) {
                    socket.getSession().invalidate();
                    socket.startHandshake();
                }
                if (half.length > 0) {
                    output.write(half);
                    output.write('\n');
                }
                output.write(greeting.getBytes(StandardCharsets.US_ASCII));
                socket.getInputStream().transferTo(socket.getOutputStream());
            }
        } catch (IOException | GeneralSecurityException failure) {
            System.err.println("JdkPeer: " + failure);
        }
    }

    // Byte by byte, because what follows the line belongs to the handshake.
    private static Map<String, String> readOrder(InputStream input) throws IOException {
        var line = new StringBuilder();
        for (int next; (next = input.read()) >= 0 && next != '\n';) line.append((char) next);

        var order = new HashMap<String, String>();
        for (var word : line.toString().trim().split(" +")) {
            var pair = word.split("=", 2);
            order.put(pair[0], pair[1]);
        }
        return order;
    }

    private SSLSocket layer(Socket connection, Map<String, String> order)
        throws IOException, GeneralSecurityException {
        var factory = context(order).getSocketFactory();
        var socket = (SSLSocket) factory.createSocket(connection, "engine", connection.getPort(), true);
        boolean isClient = order.get("role").equals("client");
        socket.setUseClientMode(isClient);
        // Without the last, which is only a signal, the JDK's client does not renegotiate.
        var suites = new ArrayList<>(List.of(order.get("suite").split(",")));
        suites.add("TLS_EMPTY_RENEGOTIATION_INFO_SCSV");
        socket.setEnabledCipherSuites(suites.toArray(String[]::new));

        var protocols = !isClient || order.containsKey("hello") ? List.of("SSLv3", "SSLv2Hello")
                                                                : List.of("SSLv3");
        socket.setEnabledProtocols(protocols.toArray(String[]::new));
        if ("want".equals(order.get("auth"))) socket.setWantClientAuth(true);
        if ("need".equals(order.get("auth"))) socket.setNeedClientAuth(true);
        return socket;
    }

    private synchronized SSLContext context(Map<String, String> order)
        throws IOException, GeneralSecurityException {
        var context = caches.get(order.get("cache"));
        if (context != null) return context;

        var identity = Arrays.stream(order.getOrDefault("identity", "").split(","))
                           .filter(name -> !name.isEmpty())
                           .map(folder::resolve)
                           .toArray(Path[]::new);
        context = LegacySsl.context(folder.resolve(order.get("trust")), identity);
        if (order.containsKey("cache")) caches.put(order.get("cache"), context);
        return context;
    }

    private static String describe(SSLSession session) {
        int uses = session.getValue("uses") instanceof Integer earlier ? earlier + 1 : 1;
        session.putValue("uses", uses);
        return session.getCipherSuite() + " " + peerName(session) + " " + uses + "\n";
    }

    private static String peerName(SSLSession session) {
        try {
            return session.getPeerPrincipal().getName();
        } catch (SSLPeerUnverifiedException none) {
            return "anonymous";
        }
    }
}
