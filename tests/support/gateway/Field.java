import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.BufferUnderflowException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;

// A named value of a gateway message: an Integer, a Float, a Double or a String. The codec here
// shares nothing with the client's, and it is strict where the client's is lenient. A value marker
// other than 0 is sent in place of the one that the value's type gives.
record Field(String name, Object value, int valueMarker) {
    private static final int INTEGER = 1;
    private static final int FLOAT = 2;
    private static final int TEXT = 4;
    private static final int DOUBLE = 8;
    private static final int NAME_MARKER = 0x80;
    private static final int VALUE_MARKER = 0x40;

    Field(String name, Object value) {
        this(name, value, 0);
    }

    // The control connection's form is TYPE:NAME:VALUE[:MARKER], with the name, a text and the
    // marker in hex.
    static Field fromWord(String word) {
        String[] parts = word.split(":", -1);
        Object value = switch (Integer.parseInt(parts[0])) {
            case INTEGER -> Integer.valueOf(parts[2]);
            case FLOAT -> Float.valueOf(parts[2]);
            case DOUBLE -> Double.valueOf(parts[2]);
            default -> fromHex(parts[2]);
        };
        int marker = parts.length > 3 ? Integer.parseInt(parts[3], 16) : 0;
        return new Field(fromHex(parts[1]), value, marker);
    }

    String toWord() {
        return type() + ":" + toHex(name) + ":" + (value instanceof String s ? toHex(s) : value);
    }

    static byte[] encode(List<Field> fields) throws IOException {
        var bytes = new ByteArrayOutputStream();
        var out = new DataOutputStream(bytes);
        for (var field : fields) {
            out.write(NAME_MARKER + field.type());
            writeText(out, field.name);
            out.write(field.valueMarker != 0 ? field.valueMarker : VALUE_MARKER + field.type());
            switch (field.type()) {
                case INTEGER -> out.writeInt((Integer) field.value);
                case FLOAT -> out.writeFloat((Float) field.value);
                case DOUBLE -> out.writeDouble((Double) field.value);
                default -> writeText(out, (String) field.value);
            }
        }
        return bytes.toByteArray();
    }

    // No fields at all when any byte is out of place.
    static List<Field> decode(byte[] message) {
        var in = ByteBuffer.wrap(message);
        var fields = new ArrayList<Field>();
        try {
            while (in.hasRemaining()) {
                int type = Byte.toUnsignedInt(in.get()) - NAME_MARKER;
                String name = readText(in);
                if (in.get() != VALUE_MARKER + type) return List.of();
                Object value = switch (type) {
                    case INTEGER -> Integer.valueOf(in.getInt());
                    case FLOAT -> Float.valueOf(in.getFloat());
                    case DOUBLE -> Double.valueOf(in.getDouble());
                    case TEXT -> readText(in);
                    default -> throw new IllegalArgumentException("type " + type);
                };
                fields.add(new Field(name, value));
            }
        } catch (BufferUnderflowException | IllegalArgumentException malformed) {
            return List.of();
        }
        return fields;
    }

    static String toHex(String text) {
        return HexFormat.of().formatHex(text.getBytes(StandardCharsets.ISO_8859_1));
    }

    private static String fromHex(String digits) {
        return new String(HexFormat.of().parseHex(digits), StandardCharsets.ISO_8859_1);
    }

    private int type() {
        if (value instanceof Integer) return INTEGER;
        if (value instanceof Float) return FLOAT;
        return value instanceof Double ? DOUBLE : TEXT;
    }

    private static void writeText(DataOutputStream out, String text) throws IOException {
        out.writeInt(text.length());
        out.writeBytes(text);
    }

    private static String readText(ByteBuffer in) {
        int length = in.getInt();
        if (length < 0 || length > in.remaining()) throw new BufferUnderflowException();
        var bytes = new byte[length];
        in.get(bytes);
        return new String(bytes, StandardCharsets.ISO_8859_1);
    }
}
