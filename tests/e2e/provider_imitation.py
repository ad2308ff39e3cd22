#!/usr/bin/python3
"""A local imitation of the two transcription providers, ElevenLabs and Mistral AI.

It serves HTTPS on one address for both hosts (told apart by the Host header), checks every
request as the provider does (key, form fields, audio) and answers in the provider's own
format. Run it inside tests/e2e/netns.sh, which maps the providers' hosts to 127.0.0.1 and
gives it a certificate:

  provider_imitation.py --transcript TEXT [--elevenlabs-key KEY] [--mistral-key KEY]
                        [--answers 500,200] [--echo-key] [--port 443]

Speech-to-text requests are answered 200 with the transcript, unless --answers queues other
statuses: each request takes the next one (500: the provider is failing; 401: as for a wrong
key); once the queue is empty, 200. A request with a wrong key is answered 401 whatever the
queue; a malformed one 400 or 422, as the provider would. With --echo-key, the answers that
--answers queues repeat the key the request carried, as a careless provider might.

It reports on standard output, one JSON object per line, "t" being CLOCK_MONOTONIC seconds
(the same clock as time.monotonic() in any process of this machine):

  {"event": "ready", "port": 443}
  {"event": "request", "provider": "elevenlabs", "method": "POST", "path": "...",
   "header_names": ["Host", ...], "t": ...}
  {"event": "first-body-bytes", "provider": "elevenlabs", "t": ...}
  {"event": "answered", "provider": "elevenlabs", "path": "...", "status": 200,
   "fields": {"model_id": ["scribe_v2"], ...}, "audio_bytes": 64000, "audio_peak": 9000,
   "chunked": true, "t": ...}
  {"event": "abandoned", "provider": "elevenlabs", "path": "...", "t": ...}

"abandoned": the client went away before the request body was complete (a cancelled
dictation). "audio_peak" is the largest absolute sample of the audio sent.
"""

import argparse
import http.server
import io
import json
import os
import socketserver
import ssl
import struct
import sys
import threading
import time
import uuid
import wave

ELEVENLABS_HOST = "api.elevenlabs.io"
MISTRAL_HOST = "api.mistral.ai"
ELEVENLABS_MODELS = {"scribe_v1", "scribe_v2"}
MISTRAL_MODELS = {"voxtral-mini-latest", "voxtral-mini-2507", "voxtral-small-transcribe-3-0"}
ELEVENLABS_FILE_FORMATS = {"pcm_s16le_16", "other"}
MAXIMUM_BODY = 64 * 1024 * 1024

output_lock = threading.Lock()


def report(event, **details):
    with output_lock:
        print(json.dumps({"event": event, **details, "t": time.monotonic()}), flush=True)


class ClientWentAway(Exception):
    pass


class Rejection(Exception):
    """A request the provider refuses: status and the provider's JSON body."""

    def __init__(self, status, body):
        super().__init__(status)
        self.status = status
        self.body = body


def elevenlabs_error(status, code, message):
    return Rejection(status, {"detail": {"status": code, "message": message}})


def mistral_error(status, message, kind="invalid_request_error"):
    return Rejection(status, {"object": "error", "message": message, "type": kind,
                              "param": None, "code": None})


def parse_multipart(content_type, body):
    """The form's fields as {name: [values]} and its files as {name: (filename, type, bytes)}."""
    kind, _, parameters = content_type.partition(";")
    if kind.strip().lower() != "multipart/form-data":
        return None
    boundary = None
    for parameter in parameters.split(";"):
        name, _, value = parameter.strip().partition("=")
        if name.lower() == "boundary":
            boundary = value.strip('"')
    if not boundary:
        return None
    delimiter = b"--" + boundary.encode()
    if not body.startswith(delimiter):
        return None
    fields, files = {}, {}
    rest = body[len(delimiter):]
    while True:
        if rest.startswith(b"--"):
            return fields, files
        if not rest.startswith(b"\r\n"):
            return None
        end = rest.find(b"\r\n" + delimiter)
        if end < 0:
            return None
        part, rest = rest[2:end], rest[end + 2 + len(delimiter):]
        head, separator, content = part.partition(b"\r\n\r\n")
        if not separator:
            return None
        headers = {}
        for line in head.decode("utf-8").split("\r\n"):
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        disposition = headers.get("content-disposition", "")
        attributes = {}
        for item in disposition.split(";")[1:]:
            name, _, value = item.strip().partition("=")
            attributes[name] = value.strip('"')
        if "name" not in attributes:
            return None
        if "filename" in attributes:
            files[attributes["name"]] = (attributes["filename"],
                                         headers.get("content-type", ""), content)
        else:
            fields.setdefault(attributes["name"], []).append(content.decode("utf-8"))


def pcm_peak(pcm):
    count = len(pcm) // 2
    if count == 0:
        return 0
    return max(abs(sample) for sample in struct.unpack(f"<{count}h", pcm[:count * 2]))


class Plan:
    """The statuses queued for the coming speech-to-text requests."""

    def __init__(self, answers):
        self.lock = threading.Lock()
        self.answers = list(answers)

    def next_status(self):
        with self.lock:
            return self.answers.pop(0) if self.answers else 200


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "imitation"

    def log_message(self, format, *args):
        sys.stderr.write("provider_imitation: " + (format % args) + "\n")

    # -- reading ---------------------------------------------------------------------------

    def read_exact(self, count):
        data = self.rfile.read(count)
        if len(data) != count:
            raise ClientWentAway()
        return data

    def read_line(self):
        line = self.rfile.readline(65537)
        if not line.endswith(b"\r\n"):
            raise ClientWentAway()
        return line[:-2]

    def read_body(self, on_first_bytes):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            body = bytearray()
            while True:
                size = int(self.read_line().split(b";")[0], 16)
                if size == 0:
                    while self.read_line():
                        pass
                    return bytes(body), True
                if not body:
                    on_first_bytes()
                body += self.read_exact(size)
                self.read_exact(2)
                if len(body) > MAXIMUM_BODY:
                    raise Rejection(413, {"detail": "too large"})
        length = int(self.headers.get("Content-Length", "0"))
        if length > MAXIMUM_BODY:
            raise Rejection(413, {"detail": "too large"})
        if length:
            on_first_bytes()
        return self.read_exact(length), False

    # -- answering -------------------------------------------------------------------------

    def answer(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        self.wfile.flush()

    def provider(self):
        host = self.headers.get("Host", "").split(":")[0].lower()
        return {ELEVENLABS_HOST: "elevenlabs", MISTRAL_HOST: "mistral"}.get(host)

    def handle_request(self, method):
        provider = self.provider()
        path = self.path.split("?")[0]
        report("request", provider=provider, method=method, path=path,
               header_names=list(self.headers.keys()))
        facts = {}
        try:
            try:
                status, body = self.route(provider, method, path, facts)
            except Rejection as rejection:
                status, body = rejection.status, rejection.body
            # The whole body is read before any answer, as the providers do.
            if "body_bytes" not in facts and method == "POST":
                self.read_body(lambda: None)
        except (ClientWentAway, ConnectionError, ssl.SSLError):
            report("abandoned", provider=provider, path=path)
            self.close_connection = True
            return
        self.answer(status, body)
        report("answered", provider=provider, path=path, status=status, **facts)

    def do_GET(self):
        self.handle_request("GET")

    def do_POST(self):
        self.handle_request("POST")

    def route(self, provider, method, path, facts):
        routes = {
            ("elevenlabs", "POST", "/v1/speech-to-text"): self.elevenlabs_transcription,
            ("elevenlabs", "GET", "/v1/user"): self.elevenlabs_user,
            ("mistral", "POST", "/v1/audio/transcriptions"): self.mistral_transcription,
            ("mistral", "GET", "/v1/models"): self.mistral_models,
        }
        route = routes.get((provider, method, path))
        if route is None:
            raise Rejection(404, {"detail": "Not Found"})
        return route(facts)

    def read_form(self, facts, error):
        provider = self.provider()
        body, chunked = self.read_body(lambda: report("first-body-bytes", provider=provider))
        facts["body_bytes"] = len(body)
        facts["chunked"] = chunked
        form = parse_multipart(self.headers.get("Content-Type", ""), body)
        if form is None:
            raise error("the body is not a well-formed multipart form")
        facts["fields"] = form[0]
        return form

    # -- ElevenLabs ------------------------------------------------------------------------

    def refusal(self, message, key):
        """A refusal's message, with the key the request carried when the provider repeats it."""
        return f"{message} (key {key})" if self.server.echo_key else message

    def check_elevenlabs_key(self):
        if self.headers.get("xi-api-key") != self.server.keys["elevenlabs"]:
            raise elevenlabs_error(401, "invalid_api_key", "Invalid API key")

    def elevenlabs_user(self, facts):
        self.check_elevenlabs_key()
        return 200, {"user_id": "imitation", "subscription": {"tier": "free"},
                     "is_new_user": False}

    def elevenlabs_transcription(self, facts):
        self.check_elevenlabs_key()
        invalid = lambda message: elevenlabs_error(400, "invalid_parameters", message)
        fields, files = self.read_form(facts, invalid)
        single = {name: values[0] for name, values in fields.items()
                  if name != "keyterms" and len(values) == 1}
        if any(len(values) != 1 for name, values in fields.items() if name != "keyterms"):
            raise invalid("a field was sent twice")
        if single.get("model_id") not in ELEVENLABS_MODELS:
            raise invalid(f"model_id must be one of {sorted(ELEVENLABS_MODELS)}")
        if single.get("file_format", "other") not in ELEVENLABS_FILE_FORMATS:
            raise invalid("file_format must be pcm_s16le_16 or other")
        for name in ("no_verbatim", "tag_audio_events"):
            if single.get(name, "false") not in ("true", "false"):
                raise invalid(f"{name} must be a boolean")
        if not 0 <= float(single.get("temperature", "0")) <= 2:
            raise invalid("temperature must be between 0 and 2")
        if "file" not in files:
            raise invalid("file is required")
        audio = files["file"][2]
        if single.get("file_format") == "pcm_s16le_16" and len(audio) % 2:
            raise invalid("pcm_s16le_16 audio must hold whole 16-bit samples")
        facts["audio_bytes"] = len(audio)
        facts["audio_peak"] = pcm_peak(audio)
        status = self.server.plan.next_status()
        key = self.headers.get("xi-api-key")
        if status == 401:
            raise elevenlabs_error(401, "invalid_api_key", self.refusal("Invalid API key", key))
        if status >= 500:
            raise elevenlabs_error(status, "internal_server_error", self.refusal(
                "An internal error occurred, please retry", key))
        if status != 200:
            raise elevenlabs_error(status, "invalid_request",
                                   self.refusal("The request was refused", key))
        return 200, {"language_code": "eng", "language_probability": 0.98,
                     "text": self.server.transcript, "words": [],
                     "transcription_id": uuid.uuid4().hex}

    # -- Mistral AI ------------------------------------------------------------------------

    def check_mistral_key(self):
        if self.headers.get("Authorization") != "Bearer " + self.server.keys["mistral"]:
            raise Rejection(401, {"message": "Unauthorized", "request_id": uuid.uuid4().hex})

    def mistral_models(self, facts):
        self.check_mistral_key()
        return 200, {"object": "list",
                     "data": [{"id": model, "object": "model"} for model in sorted(MISTRAL_MODELS)]}

    def mistral_transcription(self, facts):
        self.check_mistral_key()
        invalid = lambda message: mistral_error(422, message)
        fields, files = self.read_form(facts, invalid)
        if any(len(values) != 1 for name, values in fields.items() if name != "context_bias"):
            raise invalid("a field was sent twice")
        if fields.get("model", [None])[0] not in MISTRAL_MODELS:
            raise mistral_error(400, "Invalid model")
        if not 0 <= float(fields.get("temperature", ["0"])[0]) <= 1:
            raise invalid("temperature must be between 0 and 1")
        if "file" not in files:
            raise invalid("file is required")
        try:
            with wave.open(io.BytesIO(files["file"][2])) as audio:
                frames = audio.readframes(audio.getnframes())
                shape = (audio.getnchannels(), audio.getsampwidth(), audio.getframerate())
        except (wave.Error, EOFError) as error:
            raise invalid(f"the file is not a readable WAV file: {error}") from None
        if shape != (1, 2, 16000):
            raise invalid(f"unexpected audio shape {shape}")
        facts["audio_bytes"] = len(frames)
        facts["audio_peak"] = pcm_peak(frames)
        status = self.server.plan.next_status()
        if status == 401:
            raise Rejection(401, {"message": "Unauthorized", "request_id": uuid.uuid4().hex})
        if status != 200:
            raise mistral_error(status, "Internal server error", "internal_error")
        seconds = len(frames) / 32000
        return 200, {"model": fields["model"][0], "text": self.server.transcript,
                     "language": "en", "segments": [],
                     "usage": {"prompt_audio_seconds": round(seconds), "prompt_tokens": 4,
                               "total_tokens": 20, "completion_tokens": 16}}


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, context, transcript, keys, plan, echo_key):
        super().__init__(address, Handler)
        self.context = context
        self.transcript = transcript
        self.keys = keys
        self.plan = plan
        self.echo_key = echo_key

    def get_request(self):
        connection, address = self.socket.accept()
        # The handshake runs on the request's own thread, so a slow client blocks nobody.
        return self.context.wrap_socket(connection, server_side=True,
                                        do_handshake_on_connect=False), address


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cert", help="certificate chain (default: $TAVREL_E2E_TLS_CERT)")
    parser.add_argument("--key", help="private key (default: $TAVREL_E2E_TLS_KEY)")
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=443)
    parser.add_argument("--transcript", required=True)
    parser.add_argument("--elevenlabs-key", default="test-elevenlabs-key")
    parser.add_argument("--mistral-key", default="test-mistral-key")
    parser.add_argument("--answers", default="",
                        help="comma-separated statuses for the next transcription requests")
    parser.add_argument("--echo-key", action="store_true",
                        help="the queued answers repeat the key the request carried")
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    cert = arguments.cert or os.environ.get("TAVREL_E2E_TLS_CERT")
    key = arguments.key or os.environ.get("TAVREL_E2E_TLS_KEY")
    if not cert or not key:
        sys.exit("provider_imitation: no certificate (run inside tests/e2e/netns.sh)")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    context.set_alpn_protocols(["http/1.1"])
    answers = [int(status) for status in arguments.answers.split(",") if status.strip()]
    server = Server((arguments.address, arguments.port), context, arguments.transcript,
                    {"elevenlabs": arguments.elevenlabs_key, "mistral": arguments.mistral_key},
                    Plan(answers), arguments.echo_key)
    report("ready", port=server.server_address[1])
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
