import java.io.DataInputStream;
import java.io.IOException;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import java.net.Socket;
import java.net.SocketTimeoutException;
import java.nio.ByteBuffer;
import java.security.GeneralSecurityException;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;
import javax.net.ssl.SSLSocket;

// Serves one connection by its script, and notes what the client did as KEY=VALUE words.
final class Visit {
    private static final int MODE_SSL = 0;
    private static final int HEADER_SIZE = 12;
    private static final int PREAMBLE_SIZE = 8;
    private static final int PATIENCE_MS = 30_000;
    private static final int CANNOT_DECODE = 2204;
    private static final int UNSUPPORTED_MODULE = 2205;
    private static final DateTimeFormatter TIME_FORM =
        DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss", Locale.US);

    private final StandInGateway gateway;
    private final Script script;
    private final List<String> notes = new ArrayList<>();

    Visit(StandInGateway gateway, Script script) {
        this.gateway = gateway;
        this.script = script;
    }

    String serve(Socket client) throws IOException, GeneralSecurityException, InterruptedException {
        prepare(client);
        if (!script.needsRelay()) {
            serveToTheEnd(client);
            return String.join(" ", notes);
        }

        var relay = new Relay(client, script);
        prepare(relay.gatewayEnd);
        serveToTheEnd(relay.gatewayEnd);
        if (relay.finish()) notes.add("tampered");
        if (script.revealsSecrets) {
            var secrets = Secrets.recover(relay.fromClient.toByteArray(),
                relay.fromGateway.toByteArray(), gateway.privateKey(script.chain));
            for (var secret : secrets) notes.add("secret=" + HexFormat.of().formatHex(secret));
        }
        return String.join(" ", notes);
    }

    private static void prepare(Socket socket) throws IOException {
        socket.setTcpNoDelay(true);
        socket.setSoTimeout(PATIENCE_MS);
    }

    private void serveToTheEnd(Socket socket) throws GeneralSecurityException {
        try {
            talk(socket);
        } catch (IOException brokenOff) {
            notes.add("failure=" + Field.toHex(brokenOff.toString()));
        }
        if (!script.staysOpen) StandInGateway.endOutput(socket);
        try {
            long count = socket.getInputStream().transferTo(OutputStream.nullOutputStream());
            notes.add("last=" + count);
        } catch (SocketTimeoutException stillOpen) {
            return;
        } catch (IOException reset) {
            // A client that closes with bytes unread resets the connection.
        }
        notes.add("closed");
    }

    private void talk(Socket socket) throws IOException, GeneralSecurityException {
        int mode = socket.getInputStream().read();
        notes.add("mode=" + mode);
        if (script.hangUp.equals("mode")) return;
        if (mode != MODE_SSL) {
            answerRequest(socket);
            return;
        }

        var factory = gateway.context(script.chain).getSocketFactory();
        var ssl = (SSLSocket) factory.createSocket(socket, null, socket.getPort(), false);
        ssl.setUseClientMode(false);
        ssl.setEnabledProtocols(new String[] {"SSLv2Hello", "SSLv3"});
        ssl.setEnabledCipherSuites(ssl.getSupportedCipherSuites());
        ssl.setNeedClientAuth(true);
        ssl.startHandshake();

        var session = ssl.getSession();
        notes.add("suite=" + session.getCipherSuite());
        notes.add("client=" + Field.toHex(session.getPeerPrincipal().getName()));
        session.invalidate();
        if (script.hangUp.equals("handshake")) return;
        answerRequest(ssl);
        if (!script.staysOpen) ssl.shutdownOutput();
    }

    private void answerRequest(Socket channel) throws IOException {
        var in = new DataInputStream(channel.getInputStream());
        byte[] header = in.readNBytes(HEADER_SIZE);
        notes.add("header=" + HexFormat.of().formatHex(header));
        if (header.length < HEADER_SIZE) return;

        var payload = new byte[ByteBuffer.wrap(header).getInt(PREAMBLE_SIZE)];
        in.readFully(payload);
        notes.add("payload=" + HexFormat.of().formatHex(payload));
        var request = Field.decode(payload);
        for (var field : request) notes.add("field=" + field.toWord());
        if (script.hangUp.equals("request")) return;

        byte[] fields = Field.encode(script.answer != null ? script.answer : usualAnswer(request));
        int length = fields.length + script.tail.length;
        var frame = ByteBuffer.allocate(HEADER_SIZE + length);
        frame.put(script.preamble != null ? script.preamble : header, 0, PREAMBLE_SIZE);
        frame.putInt(script.announcedLength != null ? script.announcedLength : length);
        send(channel.getOutputStream(), frame.put(fields).put(script.tail).array());
    }

    // At once, or byte by byte, each in a write of its own, which SSL makes a record of its own.
    private void send(OutputStream out, byte[] bytes) throws IOException {
        if (script.trickleMs == 0) {
            out.write(bytes);
            return;
        }
        try {
            for (byte next : bytes) {
                out.write(next);
                out.flush();
                Thread.sleep(script.trickleMs);
            }
        } catch (InterruptedException stopped) {
            throw new InterruptedIOException("stopped while trickling");
        }
    }

    private List<Field> usualAnswer(List<Field> request) {
        if (request.isEmpty()) return List.of(new Field("ENUM", CANNOT_DECODE));
        var byChargeType = gateway.answerByChargeType(request);
        if (byChargeType != null) return byChargeType;
        return switch (request.get(0).value().toString()) {
            case "payment" -> List.of(new Field("TIME", LocalDateTime.now().format(TIME_FORM)),
                new Field("REF", gateway.nextReference()),
                new Field("APPROVAL", "Y:000000123456:YYY:M:"));
            case "tax" -> List.of(new Field("TAX", 0.75f));
            case "shipping" -> List.of(new Field("SHIPPING", 2.5f));
            default -> List.of(new Field("ENUM", UNSUPPORTED_MODULE));
        };
    }
}
