#include "shell/about_page_layout.h"

#include "platform/gbk_literal.h"

namespace {

constexpr kit::Name<kit::Label> kName{"标签EX38"_gbk};
constexpr kit::Name<kit::Label> kVersion{"标签EX39"_gbk};
constexpr kit::Name<kit::Label> kAuthor{"标签EX22"_gbk};
constexpr kit::Name<kit::Label> kNotice{"标签EX44"_gbk};
constexpr kit::Name<kit::Picture> kPictures[] = {
    {"图片框EX4"_gbk}, {"图片框EX5"_gbk}, {"图片框EX6"_gbk}, {"图片框EX7"_gbk}};
constexpr kit::Name<kit::Label> kCaptions[] = {{"标签EX40"_gbk}, {"标签EX41"_gbk}, {"标签EX42"_gbk}, {"标签EX43"_gbk}};

constexpr LayoutPicture kLayoutPictures[] = {
    {kPictures[0].text, AboutPicture(1)},
    {kPictures[1].text, AboutPicture(2)},
    {kPictures[2].text, AboutPicture(3)},
    {kPictures[3].text, AboutPicture(4)},
};

}  // namespace

std::span<const LayoutPicture> AboutPagePictures() { return kLayoutPictures; }

void AddAboutPageRows(std::vector<kit::ControlSpec>& rows, BlobSource blobs) {
  using kit::Row;
  constexpr uint32_t kPage = kit::kHidden;
  rows.insert(rows.end(), {
      Row(kName, 216, 70, 216, 40, "Keldra", kPage),
      Row(kVersion, 439, 83, 27, 26, "1.8", kPage),
      Row(kAuthor, 200, 110, 240, 72,
          "本程序唯一作者：Orvane\r\n"_gbk
          "作者QQ：123456789\r\n"_gbk
          "用户一群：111111111\r\n"_gbk
          "用户二群：222222222"_gbk,
          kPage),
      Row(kNotice, 44, 179, 564, 32,
          "地图美化使用服务器下载,经济问题搞买了个便宜的,有时候会没有流量,请体谅,大家支持一下,谢谢大家！"_gbk, kPage),
  });
  // An avatar and three payment codes, each over its caption.
  constexpr int kLefts[] = {89, 221, 349, 470};
  for (int i = 0; i < 4; ++i) {
    kit::ControlSpec picture = Row(kPictures[i], kLefts[i], 216, 96, 100, "", kPage);
    if (blobs) picture.picture = blobs(kLayoutPictures[i].picture);
    rows.push_back(picture);
  }
  rows.insert(rows.end(), {
      Row(kCaptions[0], 93, 316, 89, 32, "支持一下作者"_gbk, kPage),
      Row(kCaptions[1], 227, 316, 88, 32, "QQ", kPage),
      Row(kCaptions[2], 353, 316, 88, 32, "微信"_gbk, kPage),
      Row(kCaptions[3], 474, 316, 88, 32, "支付宝"_gbk, kPage),
  });
}
