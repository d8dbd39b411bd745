"""Writes small stand-in acoustic models into the folder given as the first
argument. Each takes the voice's real inputs ("tokens" and "stress" int64
[1, n], "voice" int64 [1], "speed", "pitch_shift", "pitch_range" float [1])
and gives "audio" and "durations", computing functions the tests know:

  ramp.ort        durations = tokens + stress; audio = a ramp of 100 samples
                  per token, sample i being i * 0.0001 * (voice + 1)
  nan.ort         the ramp divided by itself: NaN first, then ones
  peak.ort        audio is always 0.5, -1.98, 0.99, 0
  int_audio.ort   "audio" is int64 (the tokens)
  float_durations.ort  "durations" is float32
"""
import os
import sys

from onnx import TensorProto, helper, save

SAMPLES_PER_TOKEN = 100
STEP = 0.0001


def const(name, dtype, values, dims=None):
    return helper.make_node("Constant", [], [name],
                            value=helper.make_tensor(name + "_v", dtype, dims if dims is not None else [len(values)], values))


def scalar(name, dtype, value):
    return helper.make_node("Constant", [], [name], value=helper.make_tensor(name + "_v", dtype, [], [value]))


def ramp_nodes():
    return [
        helper.make_node("Shape", ["tokens"], ["shape"]),
        scalar("one_i", TensorProto.INT64, 1),
        helper.make_node("Gather", ["shape", "one_i"], ["n"], axis=0),
        scalar("per_token", TensorProto.INT64, SAMPLES_PER_TOKEN),
        helper.make_node("Mul", ["n", "per_token"], ["count"]),
        scalar("zero_i", TensorProto.INT64, 0),
        helper.make_node("Range", ["zero_i", "count", "one_i"], ["index"]),
        helper.make_node("Cast", ["index"], ["index_f"], to=TensorProto.FLOAT),
        scalar("step", TensorProto.FLOAT, STEP),
        helper.make_node("Mul", ["index_f", "step"], ["scaled"]),
        helper.make_node("Add", ["voice", "one_i"], ["voice_plus"]),
        helper.make_node("Cast", ["voice_plus"], ["voice_f"], to=TensorProto.FLOAT),
        helper.make_node("Mul", ["scaled", "voice_f"], ["ramp"]),
    ]


def model(nodes, audio_type=TensorProto.FLOAT, durations_type=TensorProto.INT64):
    inputs = [
        helper.make_tensor_value_info("tokens", TensorProto.INT64, [1, "n"]),
        helper.make_tensor_value_info("stress", TensorProto.INT64, [1, "n"]),
        helper.make_tensor_value_info("voice", TensorProto.INT64, [1]),
        helper.make_tensor_value_info("speed", TensorProto.FLOAT, [1]),
        helper.make_tensor_value_info("pitch_shift", TensorProto.FLOAT, [1]),
        helper.make_tensor_value_info("pitch_range", TensorProto.FLOAT, [1]),
    ]
    outputs = [
        helper.make_tensor_value_info("audio", audio_type, None),
        helper.make_tensor_value_info("durations", durations_type, None),
    ]
    graph = helper.make_graph(nodes, "stand_in_voice", inputs, outputs)
    made = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)])
    made.ir_version = 7
    return made


def durations():
    return [helper.make_node("Add", ["tokens", "stress"], ["durations"])]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    models = {
        "ramp.ort": model(ramp_nodes() + [helper.make_node("Identity", ["ramp"], ["audio"])] + durations()),
        "nan.ort": model(ramp_nodes() + [helper.make_node("Div", ["ramp", "ramp"], ["audio"])] + durations()),
        "peak.ort": model([const("audio", TensorProto.FLOAT, [0.5, -1.98, 0.99, 0.0])] + durations()),
        "int_audio.ort": model([helper.make_node("Identity", ["tokens"], ["audio"])] + durations(),
                               audio_type=TensorProto.INT64),
        "float_durations.ort": model(ramp_nodes() + [helper.make_node("Identity", ["ramp"], ["audio"]),
                                                     helper.make_node("Cast", ["tokens"], ["durations"], to=TensorProto.FLOAT)],
                                     durations_type=TensorProto.FLOAT),
    }
    for name, made in models.items():
        save(made, os.path.join(folder, name))


if __name__ == "__main__":
    main()
